// The page's figures in headless Chromium: the time from the start of loading to the first
// frame, and the game's own frame statistics (--stats) after a while of the title screen,
// with frames from the page's timer (the page's own choice), from its animation frames alone
// (?timer=0), and from the timer drawn with WebGL even where it is drawn on the CPU (?gl=1).
//   node web_figures.js URL SECONDS
/* eslint-disable no-console */
'use strict';
const { chromium } = require('playwright-core');

(async () => {
  const [url, seconds] = [process.argv[2], Number(process.argv[3] || 30)];
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const problems = [];
  for (const [name, query] of [['timer', 'stats=1'], ['animation frames', 'stats=1&timer=0'],
                                ['timer, WebGL', 'stats=1&gl=1']]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    page.on('pageerror', (e) => problems.push(String(e)));
    await page.goto(url + '?' + query);
    await page.waitForFunction(() => window.pekorinFirstFrameMs !== undefined, null, { timeout: 30000 });
    const first = await page.evaluate(() => window.pekorinFirstFrameMs);
    await page.waitForTimeout(seconds * 1000);
    const stats = await page.evaluate(() => Module.ccall('pekorin_web_stats', 'string', [], []));
    const memory = await page.evaluate(() => Module.HEAP8.length);
    const canvas = await page.evaluate(() => (Module.pekorinWebGlOnTheCpu() ? '2D canvas' : 'WebGL'));
    console.log(`${name}: first frame ${first.toFixed(0)} ms after the page started loading; ` +
                `drawn through ${canvas}; ${stats}; wasm heap ${(memory / 1048576).toFixed(0)} MB`);
    await context.close();
  }
  await browser.close();
  if (problems.length) {
    console.log('errors in the page:\n' + problems.join('\n'));
    process.exit(1);
  }
})();
