// The host of the game in a web page: the page's animation frames call the app, on the 25 ms
// beat of the desktop game by the page's clock, whatever the display's refresh rate.
#pragma once

#if defined(__EMSCRIPTEN__)

#include <memory>
#include <string>

namespace pekorin {

class WindowApp;

// Keeps the app and calls it from the page from now on; returns at once. With the page's
// test clock (Module.pekorinTestClock) no frame runs by itself: the page's tests step it.
void HostInPage(std::unique_ptr<WindowApp> app);

// Hands the file at `path` to the page as a download under its own name, then removes it.
void OfferAsDownload(const std::string& path);

}  // namespace pekorin

#endif
