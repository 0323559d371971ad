// The page's figures in headless Chromium: the time from the start of loading to the first
// frame, and the game's own frame statistics (--stats) after a while of the title screen,
// with frames from the animation frames and from the timer (?timer=1).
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
  for (const [name, query] of [['animation frames', 'stats=1'], ['timer', 'stats=1&timer=1']]) {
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
    console.log(`${name}: first frame ${first.toFixed(0)} ms after the page started loading; ` +
                `${stats}; wasm heap ${(memory / 1048576).toFixed(0)} MB`);
    await context.close();
  }
  await browser.close();
  if (problems.length) {
    console.log('errors in the page:\n' + problems.join('\n'));
    process.exit(1);
  }
})();
