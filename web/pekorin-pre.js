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
  }
  addRunDependency('pekorin-home');
  FS.syncfs(true, function (error) {
    if (error) console.warn('pekorin: the kept scores and settings could not be read: ' + error);
    removeRunDependency('pekorin-home');
  });
});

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
