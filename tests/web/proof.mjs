// The browser build proved in the system's Chromium, against what the Linux game gives for the
// same sessions (tests/web_proof.sh makes those files first):
//   node proof.mjs SITE_DIR REFERENCE_DIR PLAYWRIGHT_CORE_DIR
// One browser for everything, frames driven as fast as the page can run them (never by the
// clock), each check in a fresh browser context so that no player's files carry over.
import { readFile as readHostFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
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
    for (const target of [...shots, frames]) {
      if (target < done) continue;
      const ran = await hook.step(page, target - done);
      if (ran !== target - done) fail(`${target - done} frames asked after frame ${done}, ${ran} ran`);
      done = target;
      if (!shots.includes(target)) continue;
      const wanted = decodePng(await readHostFile(ref('golden', name, `${target}.png`)));
      const got = decodePng(await hook.screenshot(page));
      const d = comparePictures(wanted, got);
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
async function playKeys(page, script, upTo) {
  for (let tick = 1; tick <= upTo; ++tick) {
    for (const [key, how] of script.ticks.get(tick) ?? [])
      await (how === 'down' ? page.keyboard.down(key) : page.keyboard.up(key));
    const ran = await hook.step(page, 1);
    if (ran !== 1) fail(`tick ${tick} ran ${ran} frames`);
  }
}
const live = readScript(await readHostFile(ref('live', 'session.script'), 'utf8'));
const liveSeed = (await readHostFile(ref('live', 'seed'), 'utf8')).trim();

// A record played live in the page: its trace is the Linux game's; after a reload the scores
// are the Linux game's byte for byte, and the record's replay is still there and plays.
await check('a record kept across a reload', { viewport: { width: 1280, height: 800 } }, async (context) => {
  const page = await context.newPage();
  await hook.openHooked(page, server.url, '&lang=ja');
  await hook.start(page, ['--seed', liveSeed, '--lang', 'ja', '--state-hash', '--trace', '/tmp/live.jsonl']);
  await playKeys(page, live, live.last);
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
  await hook.start(page, ['--replay', `${home}/replays/${kept[0]}`, '--trace', '/tmp/kept.jsonl', '--state-hash', '--lang', 'ja']);
  const want = await readHostFile(ref('live', 'kept.jsonl'));
  const frames = want.toString().split('\n').filter((l) => l).length;
  const ran = await hook.step(page, frames + 10);
  if (ran !== frames) fail(`the kept replay ran ${ran} frames, the Linux game's ${frames}`);
  const keptDiff = hook.traceDifference(want, (await hook.readFile(page, '/tmp/kept.jsonl')) ?? '');
  if (keptDiff) fail(`the kept replay's trace is not the Linux game's: ${keptDiff}`);
  return `${live.last} ticks of keys, Rank.txt ${rank.length} bytes the Linux game's, ${kept[0]} plays ${frames} frames as on Linux`;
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

console.log(`web proof: ${failures ? `${failures} FAILED` : 'all passed'} in ${seconds(began)} s`);
await server.close();
await browser.close();
process.exit(failures ? 1 : 0);
