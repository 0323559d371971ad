// Not built yet: the command line and the two platforms come next.
#include <cstdio>

#include "app/form.h"

namespace {

class NullPlatform : public pekorin::Platform {
  public:
    bool KeyDown(pekorin::Key) override { return false; }
    pekorin::TPoint Cursor() override { return {-1000, -1000}; }
    bool ReadPad(int, pekorin::TJoyInfo&) override { return false; }
    void PlayWave(std::string_view) override {}
    bool MusicOpen(const std::string&) override { return false; }
    void MusicPlay() override {}
    void MusicRewind() override {}
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    void Flip() override {}
    uint64_t NowMs() override { return 0; }
};

}  // namespace

int main() {
    NullPlatform platform;
    pekorin::TForm1 form(platform, "./");
    form.FormCreate(1);
    form.DXTimer1Timer();
    form.FormDestroy();
    return 0;
}
