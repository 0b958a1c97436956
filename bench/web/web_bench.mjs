// web_bench.mjs — the browser version's figures: the size of what a school
// serves (plain and gzipped), the time from navigation to the first frame
// and to the first picture of the program, and the renderer's CPU time while
// the program sits idle for 30 s, against a blank page in the same browser.
// Usage: node bench/web/web_bench.mjs SITE-DIR   (web/build.sh makes one)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';
import { Browser, Page, findChromium, poll, sleep } from '../../tests/web/browser.mjs';

const site = process.argv[2];
const IDLE_S = 30, LOADS = 5;

// Every putImageData with its time and how much of the canvas is lit.
const watchFrames = `
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.frames_ = [];
  CanvasRenderingContext2D.prototype.putImageData = function () {
    put.apply(this, arguments);
    const t = performance.now();
    const d = this.getImageData(0, 0, 640, 480).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) lit++;
    window.frames_.push([t, lit]);
  };`;

const median = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];

async function cpuSeconds(page) {
  const { metrics } = await page.send('Performance.getMetrics');
  const get = (name) => metrics.find((m) => m.name === name).value;
  return { process: get('ProcessTime'), thread: get('ThreadTime') };
}

async function idle(page, url, what) {
  await page.goto(url);
  await page.send('Performance.enable');
  await sleep(2000);  // past loading
  const before = await cpuSeconds(page);
  await sleep(IDLE_S * 1000);
  const after = await cpuSeconds(page);
  const share = (s) => `${(100 * s / IDLE_S).toFixed(2)} %`;
  console.log(`${what}: renderer process ${(after.process - before.process).toFixed(2)} s CPU in ${IDLE_S} s ` +
    `(${share(after.process - before.process)}), its main thread ${(after.thread - before.thread).toFixed(2)} s`);
}

for (const f of ['relocan.wasm', 'relocan.js', 'relocan.data', 'index.html']) {
  const b = readFileSync(join(site, f));
  console.log(`${f}: ${b.length} bytes, ${gzipSync(b, { level: 9 }).length} gzipped`);
}

const work = mkdtempSync(join(tmpdir(), 'relocan-bench-'));
const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch(findChromium(), join(work, 'profile'), join(work, 'chromium.log'));
try {
  const first = [], picture = [];
  for (let i = 0; i < LOADS; i++) {
    const page = await Page.open(browser, 1400, 1100);
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: watchFrames });
    await page.goto(url);
    // The program's first picture is the first frame with the name prompt drawn.
    const frames = await poll(() => page.eval('window.frames_ && window.frames_.some((f) => f[1] > 0) && window.frames_'),
      'the first picture');
    first.push(frames[0][0]);
    picture.push(frames.find((f) => f[1] > 0)[0]);
    await browser.send('Target.closeTarget', { targetId: page.targetId });
  }
  const ms = (a) => a.map((t) => t.toFixed(0)).join(', ');
  console.log(`navigation to first frame: ${ms(first)} ms (median ${median(first).toFixed(0)}; the first load is cold)`);
  console.log(`navigation to the program's first picture: ${ms(picture)} ms (median ${median(picture).toFixed(0)})`);

  const page = await Page.open(browser, 1400, 1100);
  await idle(page, 'about:blank', 'blank page');
  await idle(page, url, 'Relocan waiting at its name prompt');
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
