// Talks to the page's test hook (web/TESTING.md) from Node: files both ways as base64, since
// bytes cross the browser's boundary only as JSON; and a watch on everything the page reports
// as an error.

export function watchErrors(page, errors) {
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('crash', () => errors.push('the page crashed'));
}

// Opens the page with the hook and waits until its files are loaded.
export async function openHooked(page, base, query = '') {
  await page.goto(`${base}?test=1${query}`);
  await loaded(page);
}

export async function loaded(page) {
  try {
    await page.waitForFunction(() => window.pekorinTest !== undefined, null, { timeout: 20000 });
  } catch {
    throw new Error('the page has no test hook (window.pekorinTest) 20 s after it started loading');
  }
  await page.evaluate(() => window.pekorinTest.ready.then(() => true));
}

export async function start(page, args) {
  const status = await page.evaluate((a) => window.pekorinTest.start(a), args);
  if (status !== null) throw new Error(`the game ended at its start with status ${status} (${args.join(' ')})`);
}

export const step = (page, n) => page.evaluate((k) => window.pekorinTest.step(k), n);

export async function writeFile(page, path, bytes) {
  await page.evaluate(
    ([p, b64]) => {
      const s = atob(b64);
      const data = new Uint8Array(s.length);
      for (let i = 0; i < s.length; ++i) data[i] = s.charCodeAt(i);
      window.pekorinTest.writeFile(p, data);
    },
    [path, Buffer.from(bytes).toString('base64')],
  );
}

const toBase64InPage = `(bytes) => {
  if (!bytes) return null;
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}`;

export async function readFile(page, path) {
  const b64 = await page.evaluate(
    ([p, f]) => (0, eval)(f)(window.pekorinTest.readFile(p)),
    [path, toBase64InPage],
  );
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

export async function screenshot(page) {
  const b64 = await page.evaluate((f) => (0, eval)(f)(window.pekorinTest.screenshot()), toBase64InPage);
  if (b64 === null) throw new Error('the page gave no screenshot');
  return Buffer.from(b64, 'base64');
}

export const listDir = (page, path) => page.evaluate((p) => window.pekorinTest.listDir(p), path);
export const quit = (page) => page.evaluate(() => window.pekorinTest.quit());

// The first difference of two traces, by frame and field, or null when they are the same
// bytes.
export function traceDifference(want, got) {
  if (Buffer.compare(Buffer.from(want), Buffer.from(got)) === 0) return null;
  const a = want.toString().split('\n'), b = got.toString().split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] === b[i]) continue;
    if (a[i] === undefined || a[i] === '') return `${a.length - 1} lines wanted, the page wrote more (line ${i + 1}: ${b[i].slice(0, 80)})`;
    if (b[i] === undefined || b[i] === '') return `the page's trace ends after line ${i} of ${a.length - 1}`;
    let field = '';
    try {
      const x = JSON.parse(a[i]), y = JSON.parse(b[i]);
      field = firstField(x, y, '') ?? ' (the same values, written otherwise)';
    } catch {
      field = ' (not JSON)';
    }
    return `line ${i + 1} differs${field}`;
  }
  return 'the bytes differ';
}

function firstField(x, y, at) {
  if (typeof x !== 'object' || x === null || typeof y !== 'object' || y === null)
    return JSON.stringify(x) === JSON.stringify(y) ? null : `: ${at || 'value'}: wanted ${JSON.stringify(x)}, got ${JSON.stringify(y)}`;
  for (const k of new Set([...Object.keys(x), ...Object.keys(y)])) {
    const d = firstField(x[k], y[k], at ? `${at}.${k}` : k);
    if (d) return d;
  }
  return null;
}
