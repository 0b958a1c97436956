// web_test.mjs — the browser version in headless Chromium, served from a
// port of this machine, driven as a person would drive it.
//   session: log in with a typed name, point at California (the screen must
//     equal the headless golden image), load 1960 from the Decade menu, save
//     a screen capture, kept with the record; open Quit and cancel it, then quit:
//     output.log and the journal exact, exit status 0.
//   fatal: a press beside the name prompt beeps; Control-Q ends with status
//     -1 and its message in error.log; after a reload the earlier session's
//     logs are still kept.
//   tabs: two tabs opened at the same moment, two logins, both quit: two
//     sessions, each with its own exact output.log, as a later tab reads them.
//   empty: a page where nobody logged in is dropped from the record at the
//     next start, one with a login is kept; so are sessions with a journal
//     that holds only the start, and with a login.
//   upgrade: a session the earlier version kept (a database of its own) is
//     read into the record, and its database removed.
//   screen: at window sizes and device pixel ratios of school machines, the
//     picture fills the window as its rule says, nothing cut off, every
//     program pixel a uniform block to within one device pixel of its edge,
//     no focus ring; a click on a magnified state picks it.
//   offline: opened once, the page opens and plays with the network off; a
//     rebuilt site replaces what the browser keeps.
//   touch: a finger's drag on the picture is the program's, not a scroll.
//   page: the page's own text (the status line, the record of each
//     session) is shown once the program has started, and where its code
//     cannot be had, with the page saying so.
// None may leave an error in a page's console.
// Usage: node web_test.mjs SITE-DIR GOLDEN-DIR CASE [ACTUAL.png]
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, appendFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { Browser, Page, findChromium, poll } from './browser.mjs';
import { decodePng, readPalettePng } from './png_read.mjs';

const [site, goldenDir, which, actualPath] = process.argv.slice(2);
const golden = (name) => readPalettePng(join(goldenDir, name));
const webSource = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');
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

// Where the picture is, in CSS pixels: the canvas's box inside its frame of
// one device pixel.
const PICTURE_BOX = `(() => { const r = Module.canvas.getBoundingClientRect(), f = 1 / devicePixelRatio;
  return { left: r.left + f, top: r.top + f, width: r.width - 2 * f, height: r.height - 2 * f }; })()`;

// Surface pixel (x, y) as a point of the page, the middle of its magnified pixel.
async function pagePoint(page, x, y) {
  const r = await page.eval(PICTURE_BOX);
  return [r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 480];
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
  poll(() => page.eval('Module.exitStatus !== undefined'), 'the program to end');

const saved = (page) =>
  poll(() => page.eval('Module.records.saved && !Module.records.saving'), 'the record to be kept');

// The canvas as r, g, b bytes.
async function canvasRgb(page) {
  const b64 = await page.eval(`(() => {
    const d = Module.screen.getContext('2d').getImageData(0, 0, 640, 480).data;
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
    await poll(async () => (last = differing(await canvasRgb(page), expected)) === 0, () => what);
  } catch (e) {
    if (actualPath) {
      const url = await page.eval('Module.screen.toDataURL("image/png")');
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

const sessionNow = (page) => poll(() => page.eval('Module.records.session'),
  async () => `the session to be named (${await page.eval('Module.records.problem')})`);

// The sessions the page read from the browser's record, by name: {file: text}.
async function earlierSessions(page) {
  await poll(() => page.eval('Module.records.loaded'), 'the earlier sessions to be read');
  return page.eval(`(() => {
    const all = {};
    for (const s of Module.records.sessions()) {
      if (s.current) continue;
      all[s.name] = {};
      for (const f of s.files) all[s.name][f.name] = new TextDecoder().decode(Module.records.read(s.name, f.name));
    }
    return all;
  })()`);
}

async function quit(page) {
  await click(page, 34, 12);   // File
  await click(page, 44, 63);   // Quit
  await click(page, 270, 261); // Quit
  await ended(page);
  expectEqual(await page.eval('Module.exitStatus'), 0, 'exit status');
  await saved(page);
}

async function logIn(page, name) {
  await page.type(name);
  await page.key('Enter', { code: 'Enter', keyCode: 13, text: '\r' });
  await logHas(page, 'output.log', `User is: ${name}\n`);
}

// The cache the site's service worker names (its build's hash).
function workerCache(dir) {
  return /var CACHE = '([^']+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
}

// Once the service worker holds every file of the site in its one cache
// (`name`, if given): that cache's name.
function cachedSite(page, name = null) {
  return poll(() => page.eval(`navigator.serviceWorker.ready.then(() => caches.keys()).then(async (keys) =>
    keys.length === 1 && (${JSON.stringify(name)} === null || keys[0] === ${JSON.stringify(name)}) &&
    (await (await caches.open(keys[0])).keys()).length === 7 && keys[0])`), 'the site to be kept for offline use');
}

// The tab's picture as the screen shows it, in device pixels: its box is
// win.pw x win.ph, centred, inside the window; every device pixel wholly
// inside one program pixel has that pixel's colour exactly, every other one
// lies between the colours of the program pixels around it; no focus ring
// around the picture, which has the keyboard.
async function checkShown(page, win, expected) {
  const box = await page.eval(`(() => { const r = ${PICTURE_BOX}, k = devicePixelRatio;
    return { left: r.left * k, top: r.top * k, w: r.width * k, h: r.height * k, room: document.documentElement.clientWidth * k,
             full: document.fullscreenElement ? innerHeight * k : 0,
             focused: document.activeElement === Module.canvas,
             wide: document.documentElement.scrollWidth > document.documentElement.clientWidth }; })()`);
  const what = `at ${win.name}`;
  // Within what layout keeps of a CSS length (1/64 of a CSS pixel).
  const near = (a, b) => Math.abs(a - b) < 0.05;
  if (!near(box.w, win.pw) || !near(box.h, win.ph)) {
    throw new Error(`the picture is ${box.w} x ${box.h} device pixels ${what}, not ${win.pw} x ${win.ph}`);
  }
  const png = await page.screenshot();
  if (process.env.RELOCAN_SHOTS) writeFileSync(join(process.env.RELOCAN_SHOTS, `${win.name}.png`), png);
  const shot = decodePng(png, 'the screenshot');
  const left = Math.round(box.left), top = Math.round(box.top);
  if (!near(box.left, left) || !near(box.top, top)) {
    throw new Error(`the picture is off the device pixels ${what}: at (${box.left}, ${box.top})`);
  }
  if (Math.abs(left - (box.room - win.pw) / 2) > 1 || top !== (box.full ? Math.floor((box.full - win.ph) / 2) : 0)) {
    throw new Error(`the picture is not centred ${what}: at (${box.left}, ${box.top}) in a room ${box.room} wide`);
  }
  if (left + win.pw > shot.width || top + win.ph > shot.height || box.wide) throw new Error(`the picture is cut off ${what}`);
  if (!box.focused) throw new Error(`the picture does not have the keyboard ${what}`);
  const sx = win.pw / 640, sy = win.ph / 480;
  const colour = (x, y) => expected.subarray((y * 640 + x) * 3, (y * 640 + x) * 3 + 3);
  let blurred = 0, wrong = 0, first = '';
  for (let r = 0; r < win.ph; r++) {
    const j0 = Math.floor(r / sy), j1 = Math.ceil((r + 1) / sy) - 1;
    for (let c = 0; c < win.pw; c++) {
      const i0 = Math.floor(c / sx), i1 = Math.ceil((c + 1) / sx) - 1;
      const at = ((top + r) * shot.width + left + c) * 3;
      const got = shot.rgb.subarray(at, at + 3);
      if (i0 === i1 && j0 === j1) {
        const want = colour(i0, j0);
        if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) {
          if (!blurred++) first = `device pixel (${c}, ${r}) of program pixel (${i0}, ${j0}) is ${got}, not ${want}`;
        }
        continue;
      }
      for (let ch = 0; ch < 3; ch++) {
        let lo = 255, hi = 0;
        for (let j = Math.max(0, j0 - 1); j <= Math.min(479, j1 + 1); j++) {
          for (let i = Math.max(0, i0 - 1); i <= Math.min(639, i1 + 1); i++) {
            lo = Math.min(lo, colour(i, j)[ch]);
            hi = Math.max(hi, colour(i, j)[ch]);
          }
        }
        if (got[ch] < lo || got[ch] > hi) {
          if (!wrong++) first = first || `device pixel (${c}, ${r}) is ${got}, outside the program pixels around it`;
          break;
        }
      }
    }
  }
  if (blurred || wrong) throw new Error(`${blurred} blurred and ${wrong} wrong device pixels ${what}: ${first}`);
  // The page's own background right around the picture: no ring over or
  // beside it. Where a CSS size cannot say the picture's device pixels
  // exactly, the browser covers the pixel beside an edge by about 1 %.
  const background = [34, 34, 34];
  const notBackground = (c, r) => {
    if (c < 0 || r < 0 || c >= shot.width || r >= shot.height) return false;
    const at = (r * shot.width + c) * 3;
    return [0, 1, 2].some((ch) => Math.abs(shot.rgb[at + ch] - background[ch]) > 8);
  };
  let ring = 0;
  const inRoom = (c) => c < box.room;
  for (let c = left - 1; c <= left + win.pw && inRoom(c); c++) {
    ring += notBackground(c, top - 1) + notBackground(c, top + win.ph);
  }
  for (let r = top; r < top + win.ph; r++) {
    ring += notBackground(left - 1, r) + (inRoom(left + win.pw) && notBackground(left + win.pw, r));
  }
  if (ring) throw new Error(`${ring} pixels around the picture are not the page's background ${what}`);
}

// --- The cases ------------------------------------------------------------

const cases = {
  async session({ open, url }) {
    const page = await open();
    const screen = golden('screen_1980.png');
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
    // Under its own name only: the name it was written under went with the rename.
    expectEqual(await page.eval('Module.records.sessions().find((s) => s.current).files.map((f) => f.name).join(" ")'),
      'apprtn00.gif error.log journal.csv output.log', 'the files of the session');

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

  async fatal({ open, url }) {
    const page = await open();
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
    const now = await sessionNow(page);
    if (now === earlier) throw new Error('the reload did not begin a session of its own');
    const kept = (await earlierSessions(page))[earlier] || {};
    expectEqual(kept['output.log'], 'User is: Ada\n', 'the earlier output.log after the reload');
    expectEqual(kept['error.log'], BANNER + message, 'the earlier error.log after the reload');
    await poll(() => page.eval(`document.getElementById('sessions').textContent.includes(${JSON.stringify(earlier)})`),
      'the page to offer the earlier session');
  },
  async tabs({ open, url }) {
    const [a, b] = await Promise.all([open(), open()]);
    await Promise.all([a.goto(url), b.goto(url)]);
    await Promise.all([started(a), started(b)]);
    const names = [await sessionNow(a), await sessionNow(b)];
    if (names[0] === names[1]) throw new Error(`two tabs share the session ${names[0]}`);
    // One at a time in front, as students' hands are each on their own: a
    // tab behind another gets its timers slowed to one a second.
    for (const [page, user] of [[a, 'Ada'], [b, 'Bob']]) {
      await page.send('Page.bringToFront');
      await logIn(page, user);
    }
    for (const page of [a, b]) {
      await page.send('Page.bringToFront');
      await quit(page);
    }
    // As the browser keeps them: a later tab reads both back.
    const c = await open();
    await c.goto(url);
    await started(c);
    const kept = await earlierSessions(c);
    ['Ada', 'Bob'].forEach((user, i) => {
      expectEqual(kept[names[i]]?.['output.log'], `User is: ${user}\nUser ${user} exiting.\n\n\n`,
        `${user}'s output.log`);
      expectEqual(kept[names[i]]?.['error.log'], BANNER, `${user}'s error.log`);
    });
  },

  async empty({ open, probe, url }) {
    const a = await open();
    await a.goto(url);
    await started(a);
    const nobody = await sessionNow(a);
    await saved(a);
    await a.close();
    // Its lock goes with the tab; until then it counts as in use.
    const locks = await probe(`${url}fonts.txt`);
    await poll(() => locks.eval(`navigator.locks.query().then((q) =>
      !q.held.some((l) => l.name === ${JSON.stringify(`relocan session ${nobody}`)}))`), 'the closed tab\'s lock to go');
    // Two more as a page with the journal keeps them: one where nobody
    // logged in (its journal holds the start alone), one with a login.
    const journal = 'time,session,user,decade,event,state,value,detail\n' +
      '2026-11-30T09:15:00+00:00,1,,1980,start,,,\n';
    const crafted = { '2026-11-30 09.15.00': journal, '2026-11-30 09.16.00': `${journal}2026-11-30T09:16:00+00:00,1,Ada,1980,login,,,\n` };
    await locks.eval(`new Promise((resolve, reject) => {
      const open = indexedDB.open('relocan-records');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction(['sessions', 'files'], 'readwrite');
        const text = (s) => new TextEncoder().encode(s);
        for (const [name, csv] of Object.entries(${JSON.stringify(crafted)})) {
          tx.objectStore('sessions').put({ name });
          tx.objectStore('files').put({ session: name, name: 'output.log', data: text('') });
          tx.objectStore('files').put({ session: name, name: 'error.log', data: text(${JSON.stringify(BANNER)}) });
          tx.objectStore('files').put({ session: name, name: 'journal.csv', data: text(csv) });
        }
        tx.oncomplete = () => { open.result.close(); resolve(true); };
      };
    })`);
    await locks.close();
    const b = await open();
    await b.goto(url);
    await started(b);
    const ada = await sessionNow(b);
    await logIn(b, 'Ada');
    await quit(b);
    const c = await open();
    await c.goto(url);
    await started(c);
    const kept = await earlierSessions(c);
    for (const empty of [nobody, '2026-11-30 09.15.00']) {
      if (empty in kept) throw new Error(`the empty session ${empty} is still kept: ${JSON.stringify(kept[empty])}`);
    }
    if (!kept['2026-11-30 09.16.00']?.['journal.csv']?.includes(',Ada,')) {
      throw new Error('the session whose journal has a login is not kept');
    }
    expectEqual(kept[ada]?.['output.log'], 'User is: Ada\nUser Ada exiting.\n\n\n', 'the logged-in session\'s output.log');
  },

  async upgrade({ open, probe, url }) {
    // A session as the earlier version's file system kept it: a database
    // named by its folder, one entry per path.
    const old = '2026-11-30 09.15.00', dir = `/records/${old}`;
    const kept = await probe(`${url}fonts.txt`);
    await kept.eval(`new Promise((resolve, reject) => {
      const open = indexedDB.open(${JSON.stringify(dir)}, 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction('FILE_DATA', 'readwrite'), store = tx.objectStore('FILE_DATA');
        const text = (s) => new TextEncoder().encode(s);
        store.put({ timestamp: new Date(), mode: 16877 }, ${JSON.stringify(dir)});
        store.put({ timestamp: new Date(), mode: 33206, contents: text('User is: Ada\\n') }, ${JSON.stringify(`${dir}/output.log`)});
        store.put({ timestamp: new Date(), mode: 33206, contents: text(${JSON.stringify(BANNER)}) }, ${JSON.stringify(`${dir}/error.log`)});
        tx.oncomplete = () => { open.result.close(); resolve(true); };
      };
    })`);
    await kept.close();
    const page = await open();
    await page.goto(url);
    await started(page);
    const earlier = await earlierSessions(page);
    expectEqual(earlier[old]?.['output.log'], 'User is: Ada\n', 'the earlier version\'s output.log');
    expectEqual(earlier[old]?.['error.log'], BANNER, 'the earlier version\'s error.log');
    await poll(() => page.eval(`indexedDB.databases().then((dbs) => !dbs.some((d) => d.name === ${JSON.stringify(dir)}))`),
      'the earlier version\'s database to go');
  },

  async screen({ open, url }) {
    const pointed = golden('screen_1980.png').rgb, picked = golden('picked_1980.png').rgb;
    // The picture's size in device pixels, worked out by hand: the room is
    // the window less the 28-pixel bar and Chromium's 15-pixel scroll bar;
    // s = min(room width / 640, room height / 480); the whole factor
    // floor(s) where (floor(s) / s)^2 >= 3/4, else 640 s x 480 s rounded down.
    const windows = [
      // 740 / 480 = 1.54: 1x would leave 58 % of the room unused. In full
      // screen the room is 1366 x 768, s = 1.6: 1024 x 768.
      { name: '1366x768', w: 1366, h: 768, ratio: 1, pw: 986, ph: 740, full: { pw: 1024, ph: 768 } },
      // Room 1920 x 1045, s = 2.18: 2x leaves 16 % unused.
      { name: '1920x1080 at 125 %', w: 1536, h: 864, ratio: 1.25, pw: 1280, ph: 960 },
      // Room 1920 x 1038, s = 2.16.
      { name: '1920x1080 at 150 %', w: 1280, h: 720, ratio: 1.5, pw: 1280, ph: 960 },
      // Room 1366 x 732, s = 1.525: 976 x 732.
      { name: '1366x768 at 125 %', w: 1093, h: 614, ratio: 1.25, pw: 976, ph: 732 },
      // Narrower than the picture: room 585 x 472, s = 0.9140625.
      { name: '600x500', w: 600, h: 500, ratio: 1, pw: 585, ph: 438 },
    ];
    for (const win of windows) {
      const page = await open(win.w, win.h, win.ratio);
      await page.goto(url);
      await started(page);
      await logIn(page, 'Ada');
      await point(page, 75, 166);  // California
      await screenEquals(page, pointed, `the golden screen pointing at California at ${win.name}`);
      await checkShown(page, win, pointed);
      await click(page, 75, 166);
      await screenEquals(page, picked, `California picked by a click at ${win.name}`);
      if (win.full) {
        // The whole screen, without the bar under the picture.
        const [x, y] = await page.eval(`(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
        await page.mouse('mousePressed', x, y, true);
        await page.mouse('mouseReleased', x, y, false);
        await poll(() => page.eval('!!document.fullscreenElement && Module.canvas.width === 1026'), 'the full screen');
        await checkShown(page, { name: `${win.name}, full screen`, ratio: win.ratio, ...win.full }, picked);
      }
      await page.close();
    }
  },

  async offline({ open, url, stopServer }) {
    const page = await open();
    await page.goto(url);
    await started(page);
    await cachedSite(page);
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions',
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await stopServer();
    await page.reload({ ignoreCache: false });
    await started(page);
    await screenEquals(page, golden('login_prompt.png').rgb, 'the name prompt, offline');
    await logIn(page, 'Ada');
    await quit(page);
    expectEqual(await readLog(page, 'output.log'), 'User is: Ada\nUser Ada exiting.\n\n\n', 'output.log offline');
  },

  async rebuild({ open, work, serveSite }) {
    const dir = join(work, 'site');
    cpSync(site, dir, { recursive: true });
    const url = await serveSite(dir);
    const page = await open();
    await page.goto(url);
    await started(page);
    const before = await cachedSite(page);
    expectEqual(before, workerCache(dir), 'the cache of the first build');
    // A rebuild that changes the script, stamped as the build stamps it.
    appendFileSync(join(dir, 'relocan.js'), '\n// rebuilt\n');
    execFileSync(process.env.RELOCAN_CMAKE || 'cmake', [`-DSITE=${dir}`, `-DTEMPLATE=${join(webSource, 'sw.js')}`,
      '-P', join(webSource, 'worker_stamp.cmake')]);
    const after = workerCache(dir);
    if (after === before) throw new Error('the rebuilt site names the same cache');
    await page.reload({ ignoreCache: false });  // the browser meets the new worker
    expectEqual(await cachedSite(page, after), after, 'the only cache after the rebuild');
    await page.reload({ ignoreCache: false });
    await started(page);
    const script = await page.eval("fetch('relocan.js').then((r) => r.text())");
    if (!script.endsWith('// rebuilt\n')) throw new Error('the page still runs the first build\'s script');
  },

  async touch({ open, url }) {
    const page = await open(600, 500);
    await page.goto(url);
    await started(page);
    // The record of each session under the picture, once the picture is shown.
    await poll(() => page.eval('document.documentElement.scrollHeight > innerHeight'),
      'the page to be long enough to scroll, which this test needs');
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    const drag = async (x, y) => {
      await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      for (let i = 1; i <= 10; i++) {
        await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y - 20 * i }] });
      }
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const [x, y] = await pagePoint(page, 320, 400);  // beside the name prompt: a press beeps
    await drag(x, y);
    await poll(() => page.eval('Module.beeps === 1'), 'the finger\'s press to reach the program');
    await settle(page);
    expectEqual(await page.eval('scrollY'), 0, 'the page\'s scroll after a drag on the picture');
    // The same drag on the text under the picture does scroll it.
    const below = await page.eval("document.getElementById('records').getBoundingClientRect().top + 10");
    await drag(x, Math.min(below, 495));
    await poll(() => page.eval('scrollY > 0'), 'a drag under the picture to scroll the page');
  },

  async page({ open, url, work, serveSite, probe }) {
    // Laid out and drawn, not only in the document.
    const shown = (page) => page.eval(`['status', 'records'].every((id) =>
      document.getElementById(id).checkVisibility())`);
    const page = await open();
    await page.goto(url);
    await started(page);
    await poll(() => shown(page), 'the page\'s text once the program has started');
    // A site without its code: the program cannot start, and the page says
    // so and offers the record as ever. Its errors (the missing file) are
    // the point here.
    const dir = join(work, 'no-code');
    cpSync(site, dir, { recursive: true });
    rmSync(join(dir, 'relocan.wasm'));
    const broken = await probe(await serveSite(dir));
    // Asked again until the page has its text: the document may not be there yet.
    await poll(() => broken.eval(`document.getElementById('status')?.textContent.startsWith(
      'Relocan stopped: Relocan could not be loaded')`), async () => `the page to say the program could not be loaded ` +
      `(it says: ${await broken.eval("document.getElementById('status').textContent")})`);
    if (!(await shown(broken))) throw new Error('the page\'s text is not shown when the program cannot be loaded');
  },
};


// --- Running one -----------------------------------------------------------

const exe = findChromium();
if (!exe) {
  console.log('skipped: chromium is not installed');
  process.exit(77);
}
const work = mkdtempSync(join(tmpdir(), 'relocan-web-'));
const servers = [];
let browser = null, code = 0;
const pages = [];
try {
  const serveSite = async (dir) => {
    const server = await serve(dir, 0);
    servers.push(server);
    return `http://127.0.0.1:${server.address().port}/`;
  };
  const url = await serveSite(site);
  browser = await Browser.launch(exe, join(work, 'profile'), join(work, 'chromium.log'));
  const context = {
    url, work, serveSite,
    // 1400 x 1100: room for a magnification of 2.
    open: async (w = 1400, h = 1100, ratio = 1) => {
      const page = await Page.open(browser, w, h, ratio);
      pages.push(page);
      return page;
    },
    // A tab of the site's origin without the program, whose errors (the
    // browser asking for a favicon.ico) are not the program's.
    probe: async (at) => {
      const page = await Page.open(browser, 800, 600);
      await page.goto(at);
      return page;
    },
    // Nothing more from this machine's port, kept-alive connections included.
    stopServer: async () => {
      const server = servers[0];
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
  await cases[which](context);
  const errors = pages.flatMap((p) => p.errors);
  if (errors.length) throw new Error(`the page reported errors:\n  ${errors.join('\n  ')}`);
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
  for (const server of servers) {
    server.closeAllConnections();
    server.close();
  }
  rmSync(work, { recursive: true, force: true });
}
process.exit(code);
