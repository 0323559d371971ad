// The page around the game: loading, the canvas's size, touch, downloads, dropped replays,
// keeping the player's files when the page goes away, and (with ?test=1) the tests' hook.
/* global Module, FS */
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const testing = params.get('test') === '1';
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const pad = document.getElementById('pad');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');
  const turnSign = document.getElementById('turn');
  const endedSign = document.getElementById('ended');
  const reports = [];
  let running = false;
  let ended = false;
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });

  // --- The canvas: all the room there is, less the pad, in whole CSS pixels. The game itself
  // letterboxes its picture inside, sharp (SDL's own scaling, nearest pixel).
  const touch = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const landscape = matchMedia('(orientation: landscape)');
  let layingOut = false;
  function layout(force) {
    if (layingOut) return;
    const w = window.innerWidth;
    const h = window.innerHeight;
    const showPad = touch && landscape.matches;
    pad.hidden = !showPad;
    turnSign.hidden = !(touch && !landscape.matches);
    let padWidth = 0;
    if (showPad) {
      padWidth = Math.floor(Math.min(w * 0.3, h * 0.6));
      pad.style.width = padWidth + 'px';
      pad.style.height = padWidth + 'px';
    }
    const cw = Math.max(1, Math.floor(w - padWidth));
    const ch = Math.max(1, Math.floor(h));
    if (force === true || canvas.style.width !== cw + 'px' || canvas.style.height !== ch + 'px') {
      canvas.style.width = cw + 'px';
      canvas.style.height = ch + 'px';
      // SDL follows the canvas's size on the window's resize event.
      layingOut = true;
      window.dispatchEvent(new Event('resize'));
      layingOut = false;
    }
  }
  window.addEventListener('resize', () => layout());
  landscape.addEventListener('change', () => layout());
  layout();

  // --- The on-screen arrows: player 2's keys, the same key events as the keyboard's.
  function sendKey(type, button) {
    window.dispatchEvent(new KeyboardEvent(type, {
      key: button.dataset.key, code: button.dataset.key,
      keyCode: Number(button.dataset.code), which: Number(button.dataset.code),
      bubbles: true, cancelable: true,
    }));
  }
  for (const button of pad.querySelectorAll('button')) {
    let held = null;
    const up = (event) => {
      if (held === null || (event && event.pointerId !== held)) return;
      held = null;
      button.classList.remove('held');
      sendKey('keyup', button);
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (held !== null) return;
      held = event.pointerId;
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      sendKey('keydown', button);
    });
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
    button.addEventListener('lostpointercapture', up);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // --- Touches on the field as the mouse: a tap clicks, a drag drags (the bars), a long
  // press is the right button (the menu). SDL's own touch-to-mouse is off (pekorin-pre.js),
  // since it cannot tell a long press from a drag.
  const kLongPressMs = 500;
  const kDragPx = 8;
  let finger = null;
  function mouse(type, button, x, y) {
    canvas.dispatchEvent(new MouseEvent(type, {
      clientX: x, clientY: y, button, buttons: type === 'mouseup' ? 0 : (button === 2 ? 2 : 1),
      bubbles: true, cancelable: true, view: window,
    }));
  }
  canvas.addEventListener('touchstart', (event) => {
    event.preventDefault();
    canvas.focus();
    if (finger || event.changedTouches.length === 0) return;
    const t = event.changedTouches[0];
    finger = {id: t.identifier, x: t.clientX, y: t.clientY, dragging: false, done: false};
    mouse('mousemove', 0, t.clientX, t.clientY);
    const mine = finger;
    mine.timer = setTimeout(() => {
      if (finger !== mine || mine.dragging) return;
      mine.done = true;
      mouse('mousedown', 2, mine.x, mine.y);
      mouse('mouseup', 2, mine.x, mine.y);
    }, kLongPressMs);
  }, {passive: false});
  function ours(event) {
    if (!finger) return null;
    for (const t of event.changedTouches) if (t.identifier === finger.id) return t;
    return null;
  }
  canvas.addEventListener('touchmove', (event) => {
    event.preventDefault();
    const t = ours(event);
    if (!t || finger.done) return;
    if (!finger.dragging && Math.hypot(t.clientX - finger.x, t.clientY - finger.y) > kDragPx) {
      finger.dragging = true;
      clearTimeout(finger.timer);
      mouse('mousedown', 0, finger.x, finger.y);
    }
    if (finger.dragging) mouse('mousemove', 0, t.clientX, t.clientY);
  }, {passive: false});
  function lift(event) {
    event.preventDefault();
    const t = ours(event);
    if (!t) return;
    const f = finger;
    finger = null;
    clearTimeout(f.timer);
    if (f.done) return;
    if (f.dragging) {
      mouse('mouseup', 0, t.clientX, t.clientY);
      return;
    }
    // The game looks at its input once a frame: the press lasts two frames.
    mouse('mousedown', 0, f.x, f.y);
    setTimeout(() => mouse('mouseup', 0, f.x, f.y), 60);
  }
  canvas.addEventListener('touchend', lift, {passive: false});
  canvas.addEventListener('touchcancel', lift, {passive: false});

  // --- Files handed to the player, and handed over by the player.
  function offer(name, data) {
    const url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  const replaysFolder = '/home/web_user/.local/share/pekorin/replays';
  const replaysButton = document.getElementById('replays-button');
  const replaysList = document.getElementById('replays-list');
  replaysButton.addEventListener('click', () => {
    replaysList.textContent = '';
    let names = [];
    try {
      names = FS.readdir(replaysFolder).filter((n) => n.endsWith('.pkreplay')).sort().reverse();
    } catch (e) { /* none kept yet */ }
    if (names.length === 0) {
      const li = document.createElement('li');
      li.textContent = '—';
      replaysList.appendChild(li);
    }
    for (const name of names) {
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = name;
      a.addEventListener('click', (event) => {
        event.preventDefault();
        offer(name, FS.readFile(replaysFolder + '/' + name));
      });
      li.appendChild(a);
      replaysList.appendChild(li);
    }
    replaysList.hidden = !replaysList.hidden;
    canvas.focus();
  });

  let dropped = 0;
  function watch(bytes) {
    const path = '/tmp/watch-' + (++dropped) + '.pkreplay';
    FS.writeFile(path, bytes);
    if (running) Module.ccall('pekorin_web_watch', null, ['string'], [path]);
    return path;
  }
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file || !running) return;
    file.arrayBuffer().then((buffer) => watch(new Uint8Array(buffer)));
  });

  // --- Leaving: everything kept is written to the browser's storage.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'hidden' || !running) return;
    Module._pekorin_web_keep();
    Module.pekorinSync();
    if (params.get('stats') === '1') console.log(Module.ccall('pekorin_web_stats', 'string', [], []));
  });
  window.addEventListener('pagehide', (event) => {
    if (running) Module._pekorin_web_quit();
    if (Module.pekorinSync) Module.pekorinSync();
    if (event.persisted) window.pekorinLeftForCache = true;
  });
  // A page kept in the back-forward cache ended its game on the way out: it starts anew.
  window.addEventListener('pageshow', () => { if (window.pekorinLeftForCache) location.reload(); });

  // --- The game.
  function arguments_() {
    const args = [];
    const lang = params.get('lang');
    if (lang) args.push('--lang', lang);
    if (params.get('stats') === '1') args.push('--stats');
    return args;
  }
  async function startForPlayer() {
    const args = arguments_();
    const replay = params.get('replay');
    if (replay) {
      try {
        const response = await fetch(replay);
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        const path = '/tmp/watch-0.pkreplay';
        FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
        args.push('--replay', path);
      } catch (e) {
        console.warn('pekorin: the replay ' + replay + ' could not be fetched: ' + e.message);
      }
    }
    Module.callMain(args);
    if (params.get('stats') === '1')
      setInterval(() => { if (running) console.log(Module.ccall('pekorin_web_stats', 'string', [], [])); }, 10000);
  }

  window.Module = {
    canvas,
    thisProgram: 'pekorin',
    pekorinTestClock: testing,
    pekorinTimer: params.get('timer') !== '0',
    print: (text) => console.log(text),
    printErr: (text) => { reports.push(text); console.warn(text); },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        loadingBar.max = Number(m[2]);
        loadingBar.value = Number(m[1]);
        loadingText.textContent = Math.floor(100 * m[1] / m[2]) + ' %';
      }
    },
    onRuntimeInitialized: () => {
      readyResolve();
      if (!testing) startForPlayer();
    },
    pekorinStarted: () => {
      running = true;
      loading.hidden = true;
      // The window was made at the size the game asked for: now it takes the canvas's.
      layout(true);
      canvas.focus();
      requestAnimationFrame(() => requestAnimationFrame(() => {
        if (window.pekorinFirstFrameMs === undefined) window.pekorinFirstFrameMs = performance.now();
      }));
    },
    pekorinEnded: (status) => {
      running = false;
      ended = true;
      Module.pekorinSync();
      endedSign.textContent = status === 0 ? '■' : '■ ' + status;
      endedSign.hidden = testing;
    },
    pekorinOffer: offer,
  };

  canvas.addEventListener('mousedown', () => canvas.focus());
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('pekorin: no offline copy: ' + e));

  if (!testing) return;
  function makeFolders(path) {
    const folder = path.replace(/\/[^/]*$/, '');
    if (folder) FS.mkdirTree(folder);
  }
  window.pekorinTest = {
    ready,
    start(args) {
      const status = Module.callMain(args || []);
      return Promise.resolve(running ? null : status);
    },
    step(n) { return Module._pekorin_web_step(n); },
    frames() { return Module._pekorin_web_frames(); },
    readFile(path) {
      if (running) Module._pekorin_web_flush();
      try { return FS.readFile(path); } catch (e) { return null; }
    },
    readText(path) {
      const bytes = this.readFile(path);
      return bytes === null ? null : new TextDecoder().decode(bytes);
    },
    writeFile(path, data) {
      makeFolders(path);
      FS.writeFile(path, data);
    },
    remove(path) { try { FS.unlink(path); } catch (e) { /* none there */ } },
    listDir(path) {
      try { return FS.readdir(path).filter((n) => n !== '.' && n !== '..'); } catch (e) { return null; }
    },
    sync() { return Module.pekorinSync(); },
    screenshot() {
      const path = '/tmp/pekorin-test-screenshot.png';
      if (!Module.ccall('pekorin_web_screenshot', 'number', ['string'], [path])) return null;
      const bytes = FS.readFile(path);
      FS.unlink(path);
      return bytes;
    },
    async quit() {
      const status = running ? Module._pekorin_web_quit() : -1;
      await Module.pekorinSync();
      return status;
    },
    reports() { return reports.slice(); },
    stats() { return Module.ccall('pekorin_web_stats', 'string', [], []); },
    watch(path) { if (running) Module.ccall('pekorin_web_watch', null, ['string'], [path]); },
    get running() { return running; },
    get ended() { return ended; },
  };
})();
