// Runs inside pekorin.js before the game: the player's home in the browser's storage
// (IndexedDB), loaded before main and written back after every save.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
'use strict';

Module.pekorinHome = '/home/web_user';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const home = Module.pekorinHome;
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  // Screenshots go to the browser's downloads; the folder is only where they are made.
  FS.mkdirTree('/tmp/pictures');
  if (typeof ENV !== 'undefined') {
    ENV.XDG_PICTURES_DIR = '/tmp/pictures';
    // The page tells a tap from a long press itself (page.js).
    ENV.SDL_TOUCH_MOUSE_EVENTS = '0';
    // WebGL drawn on the CPU (no graphics card: SwiftShader) is read back from it for every
    // refresh the page shows, about 10 ms of the page's one thread each time, which makes the
    // timers late; a 2D canvas costs a fraction of that. The player's choice stands.
    if (!ENV.SDL_RENDER_DRIVER && Module.pekorinWebGlOnTheCpu()) ENV.SDL_RENDER_DRIVER = 'software';
  }
  addRunDependency('pekorin-home');
  FS.syncfs(true, function (error) {
    if (error) console.warn('pekorin: the kept scores and settings could not be read: ' + error);
    removeRunDependency('pekorin-home');
  });
});

// Whether the browser's WebGL is drawn in software (or missing): `?gl=1` asks for it anyway,
// `?gl=0` never.
Module.pekorinWebGlOnTheCpu = function () {
  const asked = new URLSearchParams(location.search).get('gl');
  if (asked === '1' || asked === '0') return asked === '0';
  const gl = document.createElement('canvas').getContext('webgl');
  if (!gl) return true;
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  const lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return /swiftshader|llvmpipe|softpipe|software/i.test(name);
};

// One write to IndexedDB at a time; saves meanwhile are taken by one more write after it.
(function () {
  let writing = false;
  let again = false;
  let waiting = [];
  function write() {
    writing = true;
    again = false;
    const done = waiting;
    waiting = [];
    FS.syncfs(false, function (error) {
      if (error) console.warn('pekorin: the scores and settings could not be kept: ' + error);
      done.forEach(function (resolve) { resolve(!error); });
      writing = false;
      if (again) write();
    });
  }
  // A promise resolved once everything saved so far is in IndexedDB.
  Module.pekorinSync = function () {
    return new Promise(function (resolve) {
      waiting.push(resolve);
      if (writing) again = true;
      else write();
    });
  };
  Module.pekorinSaved = function () { Module.pekorinSync(); };
})();
