/*
 * Measures captions and takes screenshots for a run without a window. Start opens the fonts if
 * screenshots are wanted, Load fills the catalogue for a language, and MakePainter builds the
 * field painter from that catalogue. Take then paints the field from the form's log, draws the
 * client area with it and saves the result as a PNG.
 */
#include "window/headless_pictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <optional>
#include <stdexcept>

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

    Result<> Start(bool screenshots) override {
        if (!screenshots) return {};
        try {
            // A std::runtime_error thrown while the library is built becomes a Failure carrying
            // its text, so the caller handles one kind of error.
            fonts_.emplace();
        } catch (const std::runtime_error& e) {
            return Failure{e.what()};
        }
        return {};
    }

    void Load(const std::string& dataDir, Language language) override {
        UseFontOf(language);
        catalogue_.Load(dataDir, language);
    }

    void MakePainter() override { painter_ = std::make_unique<FieldPainter>(catalogue_); }

    Result<> Take(TForm1& form, const std::string& file) override {
        // Take before MakePainter ends in a failure instead of a null dereference.
        if (!painter_) return Failure{"nothing to paint the play field with"};
        // Only a frame that is photographed is painted: the rest need no pixels.
        painter_->Paint(form.log.pictures);
        const SurfacePtr picture = RenderClientArea(form, painter_->Surface());
        if (!picture)
            return Failure{std::string("the window could not be drawn: ") + SDL_GetError()};
        std::string why;
        if (!SavePng(picture.get(), file.c_str(), &why))
            return Failure{"could not write the file: " + why};
        return {};
    }

  private:
    // Gone last, after everything drawn with it.
    std::optional<FontLibrary> fonts_;
    // Declared before painter_, which is built from it, so that it is destroyed after the painter.
    Catalogue catalogue_;
    std::unique_ptr<FieldPainter> painter_;
};

}  // namespace

std::unique_ptr<HeadlessPictures> MakeSdlPictures() {
    return std::make_unique<SdlPictures>();
}

}  // namespace pekorin
