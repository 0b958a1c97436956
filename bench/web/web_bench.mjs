// web_bench.mjs — the browser version's figures against a bare page
// (bare.html: one 640 x 480 canvas drawn at once, nothing to load), all in
// one run of one browser: the size of what a school serves (plain and
// gzipped), the time from navigation to the first picture (median of 11
// loads) and to the frame that shows it, where Relocan's start spends that
// time, and the renderer's CPU time while the page sits idle for 30 s.
// Usage: node bench/web/web_bench.mjs SITE-DIR   (web/build.sh makes one)
// IDLE_S=N idles N s instead of 30, for a quick look at the rest.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';
import { Browser, Page, findChromium, poll, sleep } from '../../tests/web/browser.mjs';

const site = process.argv[2];
const here = dirname(fileURLToPath(import.meta.url));
const IDLE_S = Number(process.env.IDLE_S) || 30, LOADS = 11;

// The first picture: the time a canvas on the page holds a picture with a
// lit pixel. The bare page puts it there; Relocan puts it into the canvas
// it draws in and then shows that on the page's canvas (web/screen.js), so
// the time is taken after that draw. Pixels are checked in the image and
// region handed over, after the time is taken. The frame that shows the
// picture begins at the next animation frame of either page.
const watchFrames = `
  const put = CanvasRenderingContext2D.prototype.putImageData;
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  window.picture_ = 0;
  let lit = false;
  const taken = (t) => {
    window.picture_ = t;
    requestAnimationFrame(() => { window.frame_ = performance.now(); });
  };
  CanvasRenderingContext2D.prototype.drawImage = function () {
    draw.apply(this, arguments);
    if (lit && !window.picture_ && this.canvas.isConnected) taken(performance.now());
  };
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x = 0, y = 0, w = image.width, h = image.height) {
    put.apply(this, arguments);
    if (lit) return;
    const t = performance.now();
    const d = image.data;
    for (let row = y; row < y + h && !lit; row++) {
      for (let i = (row * image.width + x) * 4, end = i + w * 4; i < end; i += 4) {
        if (d[i] || d[i + 1] || d[i + 2]) {
          lit = true;
          break;
        }
      }
    }
    if (lit && this.canvas.isConnected) taken(t);
  };`;

const median = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];

async function cpuSeconds(page) {
  const { metrics } = await page.send('Performance.getMetrics');
  const get = (name) => metrics.find((m) => m.name === name).value;
  return { process: get('ProcessTime'), thread: get('ThreadTime') };
}

async function idle(browser, url, what) {
  const page = await Page.open(browser, 1400, 1100);
  await page.send('Performance.enable');
  await page.goto(url);
  await sleep(2000);  // past loading
  const before = await cpuSeconds(page);
  await sleep(IDLE_S * 1000);
  const after = await cpuSeconds(page);
  await page.close();
  const cpu = after.process - before.process;
  console.log(`${what}: renderer process ${cpu.toFixed(2)} s CPU in ${IDLE_S} s ` +
    `(${(100 * cpu / IDLE_S).toFixed(2)} %), its main thread ${(after.thread - before.thread).toFixed(2)} s`);
  return cpu;
}

// Relocan's marks of its start (web/screen.js, web/index.html,
// platform/backend_web.js), in order.
const MARKS = [['relocan:script', 'relocan.js runs'], ['relocan:ready', 'code and data in'],
  ['relocan:main', 'main() called'], ['relocan:window', 'window open'], ['relocan:present', 'first present']];

// Navigation to the first picture, LOADS times, each in a new tab; the
// first load of each is cold, the median is of them all. With each: the
// frame that shows it and the page's marks, {name: ms}.
async function firstPicture(browser, url) {
  const times = [], frames = [], marks = [];
  for (let i = 0; i < LOADS; i++) {
    const page = await Page.open(browser, 1400, 1100);
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: watchFrames });
    await page.goto(url);
    times.push(await poll(() => page.eval('window.picture_'), 'the first picture'));
    frames.push(await poll(() => page.eval('window.frame_'), 'the frame that shows the first picture'));
    marks.push(await page.eval(`Object.fromEntries(performance.getEntriesByType('mark')
      .filter((m) => m.name.startsWith('relocan:')).map((m) => [m.name, m.startTime]))`));
    await page.close();
  }
  return { times, frames, marks };
}

const sizes = {};
for (const f of ['relocan.wasm', 'relocan.js', 'relocan.data', 'index.html', 'sw.js']) {
  let b;
  try {
    b = readFileSync(join(site, f));
  } catch {
    continue;  // a site from before the file was
  }
  sizes[f] = [b.length, gzipSync(b, { level: 9 }).length];
  console.log(`${f}: ${b.length} bytes, ${sizes[f][1]} gzipped`);
}
const bare = readFileSync(join(here, 'bare.html'));
console.log(`bare.html: ${bare.length} bytes, ${gzipSync(bare, { level: 9 }).length} gzipped`);

const work = mkdtempSync(join(tmpdir(), 'relocan-bench-'));
const server = await serve(site, 0), bareServer = await serve(here, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const bareUrl = `http://127.0.0.1:${bareServer.address().port}/bare.html`;
const browser = await Browser.launch(findChromium(), join(work, 'profile'), join(work, 'chromium.log'));
try {
  const ms = (a) => a.map((t) => t.toFixed(0)).join(', ');
  const bareLoads = await firstPicture(browser, bareUrl);
  const loads = await firstPicture(browser, url);
  const barePicture = bareLoads.times, picture = loads.times;
  console.log(`navigation to first picture, bare page: ${ms(barePicture)} ms (median ${median(barePicture).toFixed(1)})`);
  console.log(`navigation to first picture, Relocan: ${ms(picture)} ms (median ${median(picture).toFixed(1)}, ` +
    `${(median(picture) / median(barePicture)).toFixed(2)}x the bare page)`);
  console.log(`navigation to the frame that shows it: bare page ${median(bareLoads.frames).toFixed(1)} ms, ` +
    `Relocan ${median(loads.frames).toFixed(1)} ms ` +
    `(${(median(loads.frames) / median(bareLoads.frames)).toFixed(2)}x)`);
  // Medians of each mark and of each step to the next, over the same loads.
  const steps = [...MARKS, [null, 'first picture']];
  const at = (m, i) => (steps[i][0] ? m[steps[i][0]] : picture[loads.marks.indexOf(m)]);
  if (loads.marks.some((m) => Object.keys(m).length)) {  // not a site from before the marks
    console.log('Relocan\'s start, ms after navigation (and the step from the one before), medians:');
    steps.forEach(([, what], i) => {
      const when = loads.marks.map((m) => at(m, i)).filter((t) => t !== undefined);
      const step = i ? loads.marks.map((m) => at(m, i) - at(m, i - 1)).filter((t) => !Number.isNaN(t)) : [];
      console.log(`  ${what}: ${median(when).toFixed(1)}${i ? ` (+${median(step).toFixed(1)})` : ''}`);
    });
  }

  const blank = await idle(browser, 'about:blank', 'blank page');
  const idleBare = await idle(browser, bareUrl, 'bare page');
  const idleRelocan = await idle(browser, url, 'Relocan waiting at its name prompt');
  console.log(`idle CPU: Relocan ${(idleRelocan / Math.max(idleBare, 1e-3)).toFixed(2)}x the bare page, ` +
    `${(idleRelocan / Math.max(blank, 1e-3)).toFixed(2)}x a blank page`);
  console.log(`goals: wasm ${sizes['relocan.wasm'][0]} <= 220000 B and ${sizes['relocan.wasm'][1]} <= 80000 gzipped; ` +
    `first picture ${(median(picture) / median(barePicture)).toFixed(2)}x <= 2x the bare page`);
} finally {
  await browser.close();
  server.close();
  bareServer.close();
  rmSync(work, { recursive: true, force: true });
}
