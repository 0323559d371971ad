/*
 * Supplies label widths to the headless runner and turns chosen frames into PNG files. Start
 * readies the font library, Load reads the catalogue, MakePainter builds a painter on it, and Take
 * paints a frame's logged pictures before drawing the window around them. Stop ends the sequence
 * by dropping the painter and then the fonts.
 */
#include "app/headless_pictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "game/form.h"
#include "present/catalogue.h"
#include "present/field_painter.h"
#include "present/fonts.h"
#include "present/render_window.h"

namespace pekorin {

namespace {

class SdlPictures final : public HeadlessPictures {
  public:
    int Width(const Control& control) override { return ShownWidth(control); }

    bool Start(bool screenshots, std::string& error) override {
        // Without screenshots fontsStarted_ stays false, so Stop skips the font shutdown.
        if (!screenshots) return true;
        if (TTF_Init() != 0) {
            error = std::string("cannot start the font renderer: ") + TTF_GetError();
            return false;
        }
        fontsStarted_ = true;
        return true;
    }

    void Load(const std::string& dataDir) override { catalogue_.Load(dataDir); }

    void MakePainter() override { painter_ = std::make_unique<FieldPainter>(catalogue_); }

    std::string Take(TForm1& form, const std::string& file) override {
        // Take answers with a reason, or with an empty string on success; before MakePainter it
        // can only refuse.
        if (!painter_) return "nothing to paint the play field with";
        // Only a frame that is photographed is painted: the rest need no pixels.
        painter_->Paint(form.log.pictures);
        const SurfacePtr picture = RenderClientArea(form, painter_->Surface());
        if (!picture) return std::string("the window could not be drawn: ") + SDL_GetError();
        std::string why;
        if (!SavePng(picture.get(), file.c_str(), &why)) return "could not write the file: " + why;
        return "";
    }

    void Stop() override {
        painter_.reset();
        // The cached fonts go first: the font library frees nothing of theirs when it stops.
        if (fontsStarted_) {
            CloseControlFonts();
            TTF_Quit();
            // Cleared so that a second Stop does not shut the font library down twice.
            fontsStarted_ = false;
        }
    }

  private:
    Catalogue catalogue_;
    // Declared after catalogue_, so it is destroyed first: the painter is built on that catalogue.
    std::unique_ptr<FieldPainter> painter_;
    bool fontsStarted_ = false;
};

}  // namespace

std::unique_ptr<HeadlessPictures> MakeSdlPictures() {
    return std::make_unique<SdlPictures>();
}

}  // namespace pekorin
