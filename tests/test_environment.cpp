// Tests never need a display or a sound card: unless the caller chose drivers, SDL gets
// the dummy ones before any test starts. The game speaks the language of the locale: every
// game a test starts speaks Japanese, whatever the tester's own locale, unless the test
// asks for another language.
#include <cstdlib>

namespace {

const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LC_ALL", "C.UTF-8", 1);
    return true;
}();

}  // namespace
