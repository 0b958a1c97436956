// browser.mjs — headless Chromium driven over its DevTools pipe (no npm
// package): start it with a fresh profile, open a page, evaluate in it, send
// it pointer and key input, and collect everything it reports as an error.
import { spawn } from 'node:child_process';
import { createWriteStream, existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';

// Chromium on PATH (Debian's package installs it there), or RELOCAN_CHROMIUM.
export function findChromium() {
  if (process.env.RELOCAN_CHROMIUM) return process.env.RELOCAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How long any one thing the browser does may take. A loaded 2-core machine
// starts Chromium and the program in well under this; a page that never
// starts is still caught long before ctest gives up on the test.
export const DEADLINE_MS = Number(process.env.RELOCAN_DEADLINE_MS) || 60000;

// Polls check() until it gives a truthy value, which it returns; fails with
// what() once the deadline has passed.
export async function poll(check, what, ms = DEADLINE_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? await what() : what}`);
    await sleep(25);
  }
}

export class Browser {
  // profile: an empty folder of the caller's; log: where Chromium's own
  // output goes.
  static async launch(exe, profile, log) {
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic', '--no-default-browser-check',
      'about:blank',
    ];
    // Chromium's sandbox cannot start as root; users run it as themselves.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const child = spawn(exe, args, { stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe'] });
    const out = createWriteStream(log);
    child.stdout.pipe(out);
    child.stderr.pipe(out);
    const b = new Browser(child);
    await b.send('Target.getTargets');  // answers once the browser is up
    return b;
  }

  constructor(child) {
    this.child = child;
    this.next = 1;
    this.waiting = new Map();
    this.handlers = [];
    this.exited = new Promise((resolve) => child.once('exit', resolve));
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.once('exit', () => {
      for (const { reject } of this.waiting.values()) reject(new Error('the browser ended'));
      this.waiting.clear();
    });
  }

  dispatch(message) {
    if (message.id) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!call) return;
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const h of this.handlers) h(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = JSON.stringify({ id, method, params, sessionId });
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer from the browser in ${DEADLINE_MS / 1000} s`));
      }, DEADLINE_MS);
      const done = (f) => (v) => {
        clearTimeout(timer);
        f(v);
      };
      this.waiting.set(id, { resolve: done(resolve), reject: done(reject), method });
      this.child.stdio[3].write(message + '\0');
    });
  }

  on(handler) {
    this.handlers.push(handler);
  }

  async close() {
    if (this.child.exitCode !== null) return;
    this.send('Browser.close').catch(() => {});
    const ended = await Promise.race([this.exited.then(() => true), sleep(5000).then(() => false)]);
    if (!ended) this.child.kill('SIGKILL');
  }
}

// One tab: page-side helpers on a flat DevTools session.
export class Page {
  // A tab whose window is width x height CSS pixels at the given device
  // pixel ratio.
  static async open(browser, width, height, ratio = 1) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(browser, sessionId, targetId);
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: ratio, mobile: false });
    return page;
  }

  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];  // console errors, uncaught exceptions, failed loads
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      const p = m.params;
      if (m.method === 'Runtime.consoleAPICalled' && (p.type === 'error' || p.type === 'assert')) {
        this.errors.push(`console.${p.type}: ${p.args.map((a) => a.value ?? a.description).join(' ')}`);
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = p.exceptionDetails;
        this.errors.push(`uncaught: ${d.exception?.description ?? d.text}`);
      } else if (m.method === 'Log.entryAdded' && p.entry.level === 'error') {
        this.errors.push(`log: ${p.entry.text} ${p.entry.url ?? ''}`);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  // Past the browser's caches and the site's service worker, as a forced
  // reload is, unless told otherwise.
  async reload({ ignoreCache = true } = {}) {
    await this.send('Page.reload', { ignoreCache });
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }

  // What the tab shows, in device pixels.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // The value of a page expression (awaited if it is a promise).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  mouse(type, x, y, pressed) {
    return this.send('Input.dispatchMouseEvent', {
      type, x, y, button: type === 'mouseMoved' ? 'none' : 'left',
      buttons: pressed ? 1 : 0, clickCount: type === 'mouseMoved' ? 0 : 1,
    });
  }

  // A key press and release; text is what the key types, if anything.
  async key(key, { code = '', keyCode = 0, text = '', ctrl = false } = {}) {
    const common = { key, code, windowsVirtualKeyCode: keyCode, modifiers: ctrl ? 2 : 0 };
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  async type(s) {
    for (const c of s) {
      const upper = c.toUpperCase();
      const letter = upper >= 'A' && upper <= 'Z';
      await this.key(c, { code: letter ? `Key${upper}` : '', keyCode: upper.charCodeAt(0), text: c });
    }
  }
}
