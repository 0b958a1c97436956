// web_test.mjs — the browser version in headless Chromium, served from a
// port of this machine, driven as a person would drive it.
//   session: log in with a typed name, point at California (the screen must
//     equal the headless golden image), load 1960 from the Decade menu, save
//     a screen capture, kept with the record; open Quit and cancel it, then quit:
//     output.log and the journal exact, exit status 0.
//   fatal: a press beside the name prompt beeps; Control-Q ends with status
//     -1 and its message in error.log; after a reload the earlier session's
//     logs are still kept.
// Neither may leave an error in the page's console.
// Usage: node web_test.mjs SITE-DIR GOLDEN.png session|fatal [ACTUAL.png]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';
import { Browser, Page, findChromium, poll } from './browser.mjs';
import { readPalettePng } from './png_read.mjs';

const [site, golden, which, actualPath] = process.argv.slice(2);
const BANNER = 'Corvana Interface Handler Library Version 2.0.6\n';

// --- Relocan on the page ------------------------------------------------

const started = (page) =>
  poll(() => page.eval('typeof Module === "object" && (Module.ticks > 0 || Module.asleep === true)'),
    'the program to start');

// Until the program has taken what was sent and either sleeps with nothing
// left to do or has ticked twice more, or has ended.
async function settle(page) {
  const ticks = (await page.eval('Module.ticks')) || 0;  // none yet while it slept
  await poll(() => page.eval(
    `Module.asleep || Module.ticks >= ${ticks + 3} || Module.exitStatus !== undefined`),
    'the program to catch up');
}

// Surface pixel (x, y) as a point of the page, the middle of its magnified pixel.
async function pagePoint(page, x, y) {
  const r = await page.eval(
    '(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width / 640]; })()');
  return [r[0] + (x + 0.5) * r[2], r[1] + (y + 0.5) * r[2]];
}

async function point(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse('mouseMoved', px, py, false);
  await settle(page);
}

async function click(page, x, y) {
  await point(page, x, y);
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse('mousePressed', px, py, true);
  await page.mouse('mouseReleased', px, py, false);
  await settle(page);
}

const readLog = (page, name, session = 'Module.records.session') =>
  page.eval(`new TextDecoder().decode(Module.records.read(${session}, ${JSON.stringify(name)}))`);

async function logHas(page, name, text) {
  await poll(async () => (await readLog(page, name)).includes(text),
    async () => `${JSON.stringify(text)} in ${name}, which holds ${JSON.stringify(await readLog(page, name))}`);
}

const ended = (page) =>
  poll(() => page.eval('Module.exitStatus !== undefined'), 'the program to end', 30000);

const saved = (page) =>
  poll(() => page.eval('Module.records.saved && !Module.records.saving'), 'the record to be kept');

// The canvas as r, g, b bytes.
async function canvasRgb(page) {
  const b64 = await page.eval(`(() => {
    const d = Module.canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  const rgba = Buffer.from(b64, 'base64');
  const rgb = new Uint8Array(640 * 480 * 3);
  for (let i = 0; i < 640 * 480; i++) rgb.set(rgba.subarray(i * 4, i * 4 + 3), i * 3);
  return rgb;
}

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  }
  return n;
}

async function screenEquals(page, expected, what) {
  let last = -1;
  try {
    await poll(async () => (last = differing(await canvasRgb(page), expected)) === 0, () => what, 10000);
  } catch (e) {
    if (actualPath) {
      const url = await page.eval('Module.canvas.toDataURL("image/png")');
      writeFileSync(actualPath, Buffer.from(url.split(',')[1], 'base64'));
    }
    throw new Error(`${last} pixels differ from ${what}${actualPath ? ` (the canvas is in ${actualPath})` : ''}`);
  }
}

// Pixels that differ inside columns x0..x1-1 and rows y0..y1-1.
function differingIn(a, b, [x0, y0, x1, y1]) {
  let n = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * 640 + x) * 3;
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
    }
  }
  return n;
}

async function regionChanges(page, before, box, what) {
  await poll(async () => differingIn(await canvasRgb(page), before, box) > 0, what);
}

async function regionIsAgain(page, before, box, what) {
  await poll(async () => differingIn(await canvasRgb(page), before, box) === 0, what);
}

function expectEqual(actual, expected, what) {
  if (actual !== expected) {
    throw new Error(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
  }
}

async function logIn(page, name) {
  await page.type(name);
  await page.key('Enter', { code: 'Enter', keyCode: 13, text: '\r' });
  await logHas(page, 'output.log', `User is: ${name}\n`);
}

// --- The cases ------------------------------------------------------------

const cases = {
  async session(page, url) {
    const screen = readPalettePng(golden);
    await page.goto(url);
    await started(page);
    await logIn(page, 'Ada');
    await point(page, 75, 166);  // California
    await screenEquals(page, screen.rgb, 'the golden screen after logging in, pointing at California');

    await click(page, 164, 12);  // Decade
    await click(page, 174, 33);  // 1960 census
    await logHas(page, 'output.log', 'User is reading 1960 data.\n');

    // File / Save a picture of the screen: the capture is kept with the
    // session's record and offered for download.
    await click(page, 34, 12);
    await click(page, 44, 33);
    await poll(() => page.eval(`Module.records.sessions().some((s) => s.current &&
      s.files.some((f) => f.name === 'apprtn00.gif' && f.size > 0))`), 'the capture in the record');
    await saved(page);
    expectEqual(await page.eval(`String.fromCharCode(...Module.records.read(Module.records.session,
      'apprtn00.gif').slice(0, 6))`), 'GIF87a', 'the capture kept');

    // Where the Quit window's buttons stand, over the map.
    const buttons = [250, 245, 390, 280];
    const map = await canvasRgb(page);
    await click(page, 34, 12);   // File
    await click(page, 44, 63);   // Quit
    await regionChanges(page, map, buttons, 'the Quit window to open');
    await click(page, 366, 261); // Cancel
    await regionIsAgain(page, map, buttons, 'the Quit window to close and the map to be back');
    expectEqual(await page.eval('Module.exitStatus'), undefined, 'exit status after Cancel');

    await click(page, 34, 12);
    await click(page, 44, 63);
    await click(page, 270, 261); // Quit
    await ended(page);
    expectEqual(await page.eval('Module.exitStatus'), 0, 'exit status');
    await saved(page);
    expectEqual(await readLog(page, 'output.log'),
      'User is: Ada\nUser is reading 1960 data.\nUser Ada exiting.\n\n\n', 'output.log');
    expectEqual(await readLog(page, 'error.log'), BANNER, 'error.log');
    // The journal is kept and offered with the rest of the session's record.
    const journal = (await readLog(page, 'journal.csv')).split('\n');
    expectEqual(journal[0], 'time,session,user,decade,event,state,value,detail', 'the journal header');
    expectEqual(journal.slice(1).map((line) => line.split(',').slice(2, 7).join(',')).join('|'),
      ',1980,start,,|Ada,1980,login,,|Ada,1960,decade,,1960|Ada,1960,capture,,apprtn00.gif|' +
      'Ada,1960,quit,,|', 'the journal');
    await poll(() => page.eval(`document.getElementById('sessions').textContent.includes('journal.csv')`),
      'the page to offer journal.csv');
    const status = await page.eval('document.getElementById("status").textContent');
    if (!status.includes('has ended')) throw new Error(`the page does not say the program ended: ${status}`);
  },

  async fatal(page, url) {
    await page.goto(url);
    await started(page);
    await click(page, 320, 100);  // outside the name prompt, which waits for a name
    await poll(() => page.eval('Module.beeps === 1'), 'one beep for a press beside the name prompt');
    await logIn(page, 'Ada');
    await page.key('q', { code: 'KeyQ', keyCode: 81, ctrl: true });
    await ended(page);
    expectEqual(await page.eval('Module.exitStatus'), -1, 'exit status after Control-Q');
    const message = "Program terminated by the user pressing 'Control-Q'.\n";
    expectEqual(await readLog(page, 'error.log'), BANNER + message, 'error.log');
    const journal = (await readLog(page, 'journal.csv')).trim().split('\n');
    expectEqual(journal[journal.length - 1].split(',').slice(2).join(','), `Ada,1980,fatal,,,${message.trimEnd()}`,
      "the journal's last line");
    const status = await page.eval('document.getElementById("status").textContent');
    if (!status.includes(message.trimEnd())) throw new Error(`the page does not give the message: ${status}`);
    await saved(page);
    const earlier = await page.eval('Module.records.session');

    await page.reload();
    await started(page);
    const now = await page.eval('Module.records.session');
    if (now === earlier) throw new Error('the reload did not begin a session of its own');
    expectEqual(await readLog(page, 'output.log', JSON.stringify(earlier)), 'User is: Ada\n',
      'the earlier output.log after the reload');
    expectEqual(await readLog(page, 'error.log', JSON.stringify(earlier)), BANNER + message,
      'the earlier error.log after the reload');
    await poll(() => page.eval(`document.getElementById('sessions').textContent.includes(${JSON.stringify(earlier)})`),
      'the page to offer the earlier session');
  },
};

// --- Running one -----------------------------------------------------------

const exe = findChromium();
if (!exe) {
  console.log('skipped: chromium is not installed');
  process.exit(77);
}
const work = mkdtempSync(join(tmpdir(), 'relocan-web-'));
let server = null, browser = null, code = 0;
try {
  server = await serve(site, 0);
  browser = await Browser.launch(exe, join(work, 'profile'), join(work, 'chromium.log'));
  const page = await Page.open(browser, 1400, 1100);  // room for a magnification of 2
  await cases[which](page, `http://127.0.0.1:${server.address().port}/`);
  if (page.errors.length) throw new Error(`the page reported errors:\n  ${page.errors.join('\n  ')}`);
  console.log(`web ${which} passed`);
} catch (e) {
  console.log(`FAIL: ${e.message}`);
  let log = '';
  try { log = readFileSync(join(work, 'chromium.log'), 'utf8'); } catch { /* none written */ }
  const tail = log.split('\n').filter((l) => !l.includes('dbus')).slice(-20).join('\n');
  if (tail.trim()) console.log(`--- chromium's last words:\n${tail}`);
  code = 1;
} finally {
  await browser?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(code);
