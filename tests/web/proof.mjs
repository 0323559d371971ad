// The browser build proved in the system's Chromium, against what the Linux game gives for the
// same sessions (tests/web_proof.sh makes those files first):
//   node proof.mjs SITE_DIR REFERENCE_DIR PLAYWRIGHT_CORE_DIR
// One browser for everything, frames driven as fast as the page can run them (never by the
// clock), each check in a fresh browser context so that no player's files carry over.
import { mkdir, readFile as readHostFile, readdir, writeFile as writeHostFile } from 'node:fs/promises';
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './server.mjs';
import { comparePictures, decodePng } from './png.mjs';
import * as hook from './page.mjs';

const [site, reference, playwrightDir] = process.argv.slice(2);
if (!playwrightDir) {
  console.error('usage: node proof.mjs SITE_DIR REFERENCE_DIR PLAYWRIGHT_CORE_DIR');
  process.exit(2);
}
const { chromium } = await import(join(playwrightDir, 'index.mjs'));

const home = '/home/web_user/.local/share/pekorin';
// Where the page's pictures that differ are left, for a look (PEKORIN_WEB_KEEP=DIR).
const keep = process.env.PEKORIN_WEB_KEEP;
if (keep) await mkdir(keep, { recursive: true });
const chromiumPath = process.env.PEKORIN_CHROMIUM ?? 'chromium';
const began = Date.now();
const seconds = (t) => ((Date.now() - t) / 1000).toFixed(1);

const browser = await chromium.launch({
  executablePath: chromiumPath,
  // Without the network flags Chromium calls on hosts it cannot reach. The autoplay rule is
  // the one a desktop Chromium has by default, which a headless one does not.
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    '--autoplay-policy=document-user-activation-required'],
});
const server = await serve(site);

let failures = 0;
async function check(name, options, body) {
  const t = Date.now();
  const context = await browser.newContext(options);
  const errors = [];
  context.on('page', (p) => hook.watchErrors(p, errors));
  try {
    const said = await body(context, errors);
    if (errors.length) throw new Error(`the page reported errors:\n  ${errors.slice(0, 10).join('\n  ')}`);
    console.log(`web proof: ${name}: ok${said ? `, ${said}` : ''} (${seconds(t)} s)`);
  } catch (e) {
    ++failures;
    console.error(`web proof: ${name}: FAILED: ${e.message}`);
  } finally {
    await context.close().catch(() => {});
  }
}

const fail = (why) => {
  throw new Error(why);
};
const ref = (...p) => join(reference, ...p);

// The golden sessions, recorded by the Linux game, watched in the page frame by frame: the same
// trace (state hash and all) and the same pictures at the frames the Linux game photographed.
const sessions = (await readdir(ref('golden'))).filter((f) => f.endsWith('.pkreplay')).map((f) => f.slice(0, -9)).sort();
if (sessions.length === 0) fail(`no golden sessions in ${ref('golden')}`);
for (const name of sessions) {
  await check(`golden ${name}`, { viewport: { width: 1280, height: 800 } }, async (context) => {
    const page = await context.newPage();
    await hook.openHooked(page, server.url, '&lang=ja');
    await hook.writeFile(page, `/tmp/${name}.pkreplay`, await readHostFile(ref('golden', `${name}.pkreplay`)));
    await hook.start(page, ['--replay', `/tmp/${name}.pkreplay`, '--trace', `/tmp/${name}.jsonl`,
      '--state-hash', '--lang', 'ja']);
    const want = await readHostFile(ref('golden', `${name}.jsonl`));
    const frames = want.toString().split('\n').filter((l) => l).length;
    const shots = (await readHostFile(ref('golden', `${name}.frames`), 'utf8')).split(/\s+/).filter((s) => s).map(Number);
    let done = 0;
    const differing = [];
    for (const target of [...new Set([...shots, frames])].sort((a, b) => a - b)) {
      const ran = await hook.step(page, target - done);
      if (ran !== target - done) fail(`${target - done} frames asked after frame ${done}, ${ran} ran`);
      done = target;
      if (!shots.includes(target)) continue;
      const wanted = decodePng(await readHostFile(ref('golden', name, `${target}.png`)));
      const png = await hook.screenshot(page);
      const got = decodePng(png);
      const d = comparePictures(wanted, got);
      if (d && keep) await writeHostFile(join(keep, `${name}-${target}.page.png`), png);
      if (d) differing.push(`frame ${target}: ${d.sizes ?? `${d.pixels} pixels, by up to ${d.largest}/255, first at ${d.first.x},${d.first.y}: Linux ${d.first.want}, page ${d.first.got}`}`);
    }
    const diff = hook.traceDifference(want, (await hook.readFile(page, `/tmp/${name}.jsonl`)) ?? '');
    if (diff) fail(`the trace is not the Linux game's: ${diff}`);
    if (differing.length) fail(`pictures differ from the Linux game's:\n  ${differing.join('\n  ')}`);
    return `${frames} frames, the same trace byte for byte, ${shots.length} pictures the same pixel for pixel`;
  });
}

// A script's input as a player gives it: real key presses on the page, frame by frame.
const keyNames = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  enter: 'Enter', space: 'Space', restart: 'KeyR', speeddown: 'KeyZ', speedup: 'KeyX',
  fewercritters: 'KeyC', morecritters: 'KeyV' };
function readScript(text) {
  const ticks = new Map();
  let last = 0;
  for (const line of text.split('\n')) {
    const words = line.replace(/#.*/, '').trim().split(/\s+/).filter((w) => w);
    if (!words.length) continue;
    const tick = Number(words[0]);
    last = Math.max(last, tick);
    if (words[1] === 'nop') continue;
    const key = keyNames[(words[2] ?? '').toLowerCase()];
    if (words[1] !== 'key' || !key) fail(`the live check plays keys only, not: ${line}`);
    if (!ticks.has(tick)) ticks.set(tick, []);
    ticks.get(tick).push([key, words[3]]);
  }
  return { ticks, last };
}
// afterFrame(frame) is awaited after each frame.
async function playKeys(page, script, upTo, afterFrame = async () => {}) {
  for (let tick = 1; tick <= upTo; ++tick) {
    for (const [key, how] of script.ticks.get(tick) ?? [])
      await (how === 'down' ? page.keyboard.down(key) : page.keyboard.up(key));
    const ran = await hook.step(page, 1);
    if (ran !== 1) fail(`tick ${tick} ran ${ran} frames`);
    await afterFrame(tick);
  }
}
const live = readScript(await readHostFile(ref('live', 'session.script'), 'utf8'));
const liveSeed = (await readHostFile(ref('live', 'seed'), 'utf8')).trim();

// A record played live in the page: its trace is the Linux game's, and so are its pictures,
// both the game's own and what the canvas shows on a page of exactly the game's size; after a
// reload the scores are the Linux game's byte for byte, and the record's replay is still
// there and plays.
const liveShots = (await readHostFile(ref('live', 'frames'), 'utf8')).split(/\s+/).filter((s) => s).map(Number);
await check('a record kept across a reload', { viewport: { width: 845, height: 637 } }, async (context) => {
  const page = await context.newPage();
  await hook.openHooked(page, server.url, '&lang=ja');
  await hook.start(page, ['--seed', liveSeed, '--lang', 'ja', '--trace', '/tmp/live.jsonl']);
  // The page's own button over the canvas's corner is not the game's: out of the picture.
  await page.addStyleTag({ content: '#tools { visibility: hidden; }' });
  const differing = [];
  await playKeys(page, live, live.last, async (frame) => {
    if (!liveShots.includes(frame)) return;
    const wanted = decodePng(await readHostFile(ref('live', `${frame}.png`)));
    const shown = await page.locator('#canvas').screenshot();
    for (const [what, png] of [['the game\'s picture', await hook.screenshot(page)], ['the canvas', shown]]) {
      const d = comparePictures(wanted, decodePng(png));
      if (!d) continue;
      differing.push(`frame ${frame}, ${what}: ${d.sizes ?? `${d.pixels} pixels, by up to ${d.largest}/255, first at ${d.first.x},${d.first.y}: Linux ${d.first.want}, page ${d.first.got}`}`);
      if (keep) await writeHostFile(join(keep, `live-${frame}.${what === 'the canvas' ? 'canvas' : 'page'}.png`), png);
    }
  });
  if (differing.length) fail(`pictures differ from the Linux game's:\n  ${differing.join('\n  ')}`);
  const status = await hook.quit(page);
  if (status !== 0) fail(`the game ended with status ${status}`);
  const diff = hook.traceDifference(await readHostFile(ref('live', 'session.jsonl')), (await hook.readFile(page, '/tmp/live.jsonl')) ?? '');
  if (diff) fail(`the live session's trace is not the Linux game's: ${diff}`);

  await page.reload();
  await hook.loaded(page);
  const rank = await hook.readFile(page, `${home}/Rank.txt`);
  if (!rank) fail('no Rank.txt after the reload');
  if (Buffer.compare(rank, await readHostFile(ref('live', 'Rank.txt'))) !== 0)
    fail(`Rank.txt after the reload is not the Linux game's (${rank.length} bytes)`);
  const kept = ((await hook.listDir(page, `${home}/replays`)) ?? []).filter((f) => /-hundred-\d+\.pkreplay$/.test(f));
  if (kept.length !== 1) fail(`one record replay wanted after the reload, found: ${kept.join(' ') || 'none'}`);
  await hook.start(page, ['--replay', `${home}/replays/${kept[0]}`, '--trace', '/tmp/kept.jsonl', '--lang', 'ja']);
  const want = await readHostFile(ref('live', 'kept.jsonl'));
  const frames = want.toString().split('\n').filter((l) => l).length;
  // Turns past its end too: no frame may run after the replay's last.
  await hook.step(page, frames + 10);
  const keptDiff = hook.traceDifference(want, (await hook.readFile(page, '/tmp/kept.jsonl')) ?? '');
  if (keptDiff) fail(`the kept replay's trace is not the Linux game's: ${keptDiff}`);
  return `${live.last} ticks of keys, ${liveShots.length} pictures and the canvas the same pixel for pixel, Rank.txt ${rank.length} bytes the Linux game's, ${kept[0]} plays ${frames} frames as on Linux`;
});

// A real record board on 127.0.0.1 that allows the pages of `origins`; checking replays with
// the game's own data. Its address once it listens, and a way to end it.
const boardProgram = process.env.PEKORIN_BOARD;
async function startBoard(origins, workers) {
  if (!boardProgram) fail('no record board to send to (PEKORIN_BOARD names none)');
  const folder = await mkdtemp(join(tmpdir(), 'pekorin-web-board-'));
  await writeHostFile(join(folder, 'board.conf'), `allowed_origins = ${origins}\n`);
  const data = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'assets');
  const child = spawn(boardProgram, ['--folder', folder, '--listen', '127.0.0.1:0', '--workers', String(workers),
    '--config', join(folder, 'board.conf'), '--data-dir', data], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  child.stderr.on('data', (d) => { said += d; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)\//.exec(out);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`the board ended (status ${code}) before it listened: ${said}`)));
    setTimeout(() => reject(new Error(`the board did not listen in 20 s: ${said}`)), 20000);
  });
  const end = async () => {
    if (child.exitCode === null) {
      const ended = new Promise((r) => child.on('exit', r));
      child.kill('SIGTERM');
      await ended;
    }
    await rm(folder, { recursive: true, force: true });
  };
  return { url, end };
}

// Plays the live record in the page with [board] naming `boardUrl`, presses U, and turns
// frames (the page's fetch answering between them) until a note tells the verdict.
const boardNote = /^(Accepted|Rejected|Not sent to the board|Sent; the board is still checking)/;
async function sendLiveRecord(page, boardUrl, name) {
  await hook.openHooked(page, server.url, '&lang=en');
  await hook.writeFile(page, '/home/web_user/.config/pekorin/settings.ini',
    Buffer.from(`[board]\nurl = ${boardUrl}\nname = ${name}\n`));
  await hook.start(page, ['--seed', liveSeed, '--lang', 'en']);
  await playKeys(page, live, live.last);
  // U is offered once the match's result is shown, a few frames after its last key.
  let pressed = 0;
  for (let turn = 0; ; ++turn) {
    if (turn % 10 === 0) {
      await page.keyboard.press('KeyU');
      ++pressed;
    }
    await hook.step(page, 1);
    const reports = (await page.evaluate(() => window.pekorinTest.reports())).map((r) => r.replace(/^pekorin: /, ''));
    if (reports.some((r) => r.startsWith('Sending the record to the board'))) break;
    if (turn > 400) fail(`U pressed ${pressed} times sent nothing: ${reports.join(' | ')}`);
  }
  const began = Date.now();
  let turns = 0;
  for (;;) {
    await hook.step(page, 1);
    ++turns;
    const reports = (await page.evaluate(() => window.pekorinTest.reports())).map((r) => r.replace(/^pekorin: /, ''));
    const verdict = reports.find((r) => boardNote.test(r));
    if (verdict) {
      if (!reports.some((r) => r.startsWith('Sending the record to the board')))
        fail(`no note said the record was being sent: ${reports.join(' | ')}`);
      return { verdict, turns, ms: Date.now() - began };
    }
    if (Date.now() - began > 60000) fail(`no verdict 60 s after U (${turns} frames): ${reports.join(' | ')}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// U after a record sends it with the page's fetch to a real board that allows the page, and
// the frames go on while it is checked; the verdict is the note the Linux game shows, the
// entry is on the board, and the player key made for it is kept in settings.ini.
await check('a record sent to the board with fetch', { viewport: { width: 845, height: 637 } }, async (context) => {
  const board = await startBoard(new URL(server.url).origin, 1);
  try {
    const page = await context.newPage();
    const name = 'ペコ web';
    const sent = await sendLiveRecord(page, board.url, name);
    if (!sent.verdict.startsWith('Accepted: ')) fail(`the board did not accept the record: ${sent.verdict}`);
    if (sent.turns < 2) fail('the verdict came in the frame U was pressed in: the page waited for the board');
    const table = await (await fetch(`${board.url}/api/boards/hundred?period=all`)).json();
    const entry = (table.entries ?? []).find((e) => e.name === name);
    if (!entry) fail(`no entry named ${name} on the board: ${JSON.stringify(table).slice(0, 300)}`);
    const settings = (await hook.readFile(page, '/home/web_user/.config/pekorin/settings.ini'))?.toString() ?? '';
    if (!/^key\s*=\s*[0-9a-f]{32,}\s*$/m.test(settings)) fail(`no player key kept in settings.ini:\n${settings}`);
    return `"${sent.verdict}" after ${sent.turns} frames (${sent.ms} ms), entry ${entry.place} with ${entry.score} on the board`;
  } finally {
    await board.end();
  }
});

// A board that does not allow the page's origin: the browser hides its answer, and the note
// says so (naming the origin to allow) instead of waiting for ever.
await check('a board that does not allow the page', { viewport: { width: 845, height: 637 } }, async (context, errors) => {
  const board = await startBoard('http://127.0.0.1:1', 0);
  try {
    const page = await context.newPage();
    const sent = await sendLiveRecord(page, board.url, 'nobody');
    const origin = new URL(server.url).origin;
    if (!sent.verdict.startsWith('Not sent to the board: ') || !sent.verdict.includes(origin))
      fail(`the note does not say the board refused this page (${origin}): ${sent.verdict}`);
    // The browser's own lines on the blocked request are the point here, not the page's fault.
    const blocked = (e) => /CORS policy|Failed to load resource|net::ERR_FAILED/.test(e);
    if (!errors.some(blocked)) fail(`the browser did not say it blocked the request: ${errors.join(' | ')}`);
    errors.splice(0, errors.length, ...errors.filter((e) => !blocked(e)));
    return `"${sent.verdict}" after ${sent.turns} frames`;
  } finally {
    await board.end();
  }
});

// Reads the page without a user gesture (Playwright's own evaluate counts as one).
async function quietly(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false, awaitPromise: true });
  if (r.exceptionDetails) fail(`reading the page failed: ${r.exceptionDetails.text}`);
  return r.result.value;
}
const until = async (what, test, ms = 20000) => {
  for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 50)))
    if (await test()) return;
  fail(`waited ${ms / 1000} s for ${what}`);
};

// The sound a player's page makes: none before the first gesture, then the title's tune.
// Every audio context the page makes and every block of samples it renders are counted.
const listenInPage = () => {
  const heard = { contexts: [], blocks: 0, loud: 0 };
  window.__heard = heard;
  const Native = window.AudioContext;
  window.AudioContext = class extends Native {
    constructor(...a) {
      super(...a);
      heard.contexts.push(this);
    }
  };
  const setter = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess').set;
  const create = Native.prototype.createScriptProcessor;
  Native.prototype.createScriptProcessor = function (...a) {
    const node = create.apply(this, a);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (h) => {
        handler = h;
        setter.call(node, (e) => {
          h(e);
          ++heard.blocks;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
            if (e.outputBuffer.getChannelData(c).some((v) => v !== 0)) {
              ++heard.loud;
              break;
            }
        });
      },
    });
    return node;
  };
  const connect = Native.prototype.createMediaElementSource;
  if (connect) Native.prototype.createMediaElementSource = function (...a) {
    heard.mediaElements = (heard.mediaElements ?? 0) + 1;
    return connect.apply(this, a);
  };
};
const heardNow = `JSON.stringify({ states: (window.__heard?.contexts ?? []).map((c) => c.state),
  blocks: window.__heard?.blocks ?? 0, loud: window.__heard?.loud ?? 0 })`;
await check('sound waits for a gesture', { viewport: { width: 1280, height: 800 } }, async (context) => {
  await context.addInitScript(listenInPage);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(`${server.url}?lang=ja`);
  await until('the page to open its sound', async () => JSON.parse(await quietly(cdp, heardNow)).states.length > 0);
  // A second of the title, which asks for its tune at once.
  await new Promise((r) => setTimeout(r, 1000));
  const before = JSON.parse(await quietly(cdp, heardNow));
  if (before.states.some((s) => s === 'running') || before.loud > 0)
    fail(`sound before any gesture: ${JSON.stringify(before)}`);
  // A click in the page's corner, away from the menu.
  await page.mouse.click(2, 2);
  let after;
  await until('the tune to play after a click', async () => {
    after = JSON.parse(await quietly(cdp, heardNow));
    return after.states.includes('running') && after.loud > 0;
  });
  return `before: ${before.states.join(' ')}, no sample; after a click: ${after.states.join(' ')}, ${after.loud} of ${after.blocks} blocks with sound`;
});

// The last line of a trace in the page, as an object.
async function lastFrame(page, path) {
  const lines = ((await hook.readFile(page, path)) ?? '').toString().split('\n').filter((l) => l);
  if (!lines.length) fail(`no frame in ${path}`);
  return JSON.parse(lines[lines.length - 1]);
}

// Where a point of the game's 845 x 637 picture is on the page: the game fits the picture
// into the canvas's own pixels, in whole multiples once twice its size fits, and centres it
// (platform/window_scale.cpp).
async function onPage(page, x, y) {
  const c = await page.evaluate(() => {
    const e = document.getElementById('canvas');
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, cssW: r.width, w: e.width, h: e.height };
  });
  let scale = Math.min(c.w / 845, c.h / 637);
  if (c.w >= 2 * 845 && c.h >= 2 * 637) scale = Math.floor(scale);
  const w = Math.round(845 * scale), h = Math.round(637 * scale);
  const perCss = c.w / c.cssW;
  return {
    x: c.left + (Math.floor((c.w - w) / 2) + (x + 0.5) * scale) / perCss,
    y: c.top + (Math.floor((c.h - h) / 2) + (y + 0.5) * scale) / perCss,
  };
}

// A phone held sideways: a tap on the first plaque of the menu starts a one-player match, and
// a finger held on the pad's right arrow walks the catcher right.
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
await check('touch on a phone', phone, async (context) => {
  const page = await context.newPage();
  await hook.openHooked(page, server.url, '&lang=ja');
  await hook.start(page, ['--seed', '1', '--lang', 'ja', '--trace', '/tmp/touch.jsonl']);
  await hook.step(page, 10);
  if (await page.locator('#pad').isHidden()) fail('no on-screen pad on a phone held sideways');
  const plaque = await onPage(page, 140, 110);
  await page.touchscreen.tap(plaque.x, plaque.y);
  // The tap's press comes at once, its release a little later (page.js).
  await page.waitForTimeout(150);
  await hook.step(page, 10);
  const started = await lastFrame(page, '/tmp/touch.jsonl');
  if (!started.SoloPlay || started.TitleShown)
    fail(`a tap at ${plaque.x.toFixed(0)},${plaque.y.toFixed(0)} started no one-player match (MenuCursor ${started.MenuCursor})`);
  const right = await page.locator('#pad .right').boundingBox();
  const at = [{ x: right.x + right.width / 2, y: right.y + right.height / 2, id: 1 }];
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
  await hook.step(page, 30);
  const held = await lastFrame(page, '/tmp/touch.jsonl');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await hook.step(page, 10);
  const lifted = await lastFrame(page, '/tmp/touch.jsonl');
  await hook.step(page, 10);
  const after = await lastFrame(page, '/tmp/touch.jsonl');
  if (!(held.PlayerX > started.PlayerX)) fail(`the pad's right arrow held for 30 frames: PlayerX ${started.PlayerX} to ${held.PlayerX}`);
  if (after.PlayerX !== lifted.PlayerX) fail(`the catcher walks on after the finger is lifted: PlayerX ${lifted.PlayerX} to ${after.PlayerX}`);
  return `a tap started the match, the pad walked the catcher from x ${started.PlayerX} to ${held.PlayerX}`;
});

// With the network gone after a player's first visit, the page still starts, and plays the
// live session's first two hundred ticks as the Linux game does. The server of that visit
// is closed for good; the browser is told it is offline too.
await check('offline after the first visit', { viewport: { width: 1280, height: 800 } }, async (context) => {
  const own = await serve(site);
  const page = await context.newPage();
  await page.goto(`${own.url}?lang=ja`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 })
    .catch(() => fail('no service worker took the page over'));
  await own.close();
  await context.setOffline(true);
  await page.goto(`${own.url}?test=1&lang=ja`);
  await hook.loaded(page);
  await hook.start(page, ['--seed', liveSeed, '--lang', 'ja', '--trace', '/tmp/offline.jsonl']);
  const ticks = Math.min(200, live.last);
  await playKeys(page, live, ticks);
  const want = (await readHostFile(ref('live', 'session.jsonl'), 'utf8')).split('\n').slice(0, ticks).join('\n') + '\n';
  const diff = hook.traceDifference(want, (await hook.readFile(page, '/tmp/offline.jsonl')) ?? '');
  if (diff) fail(`offline, the trace is not the Linux game's: ${diff}`);
  return `${own.served.length} files served on the first visit, then ${ticks} frames offline as on Linux`;
});

console.log(`web proof: ${failures ? `${failures} FAILED` : 'all passed'} in ${seconds(began)} s`);
await server.close();
await browser.close();
process.exit(failures ? 1 : 0);
