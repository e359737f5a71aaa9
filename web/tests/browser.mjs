// What the browser tests and the benchmarks share: headless Chromium with software WebGL 2, the
// page's servers, and the page's console.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

export const kChromium = process.env.DOGWATCH_CHROMIUM || '/usr/bin/chromium';
// SwiftShader draws WebGL 2 without a GPU; the sandbox cannot start as root.
export const kChromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

export function checkBuild(build) {
  const missing = ['index.html', 'page.js', 'sw.js'].filter((f) => !fs.existsSync(path.join(build, f)));
  if (!['dogwatch.js', 'dogwatch-mt.js'].some((f) => fs.existsSync(path.join(build, f)))) missing.push('dogwatch.js');
  if (missing.length) {
    console.error(`${path.resolve(build)} is not a browser build (missing ${missing.join(', ')}): run ./web.sh first`);
    process.exit(2);
  }
  if (!fs.existsSync(kChromium)) {
    console.error(`no Chromium at ${kChromium}: install Debian's chromium (./web.sh does) or set DOGWATCH_CHROMIUM`);
    process.exit(2);
  }
}

export function launch(extraArgs = []) {
  return chromium.launch({ executablePath: kChromium, headless: true, args: [...kChromiumArgs, ...extraArgs] });
}

// Both servers of a build folder: isolated (the threaded edition) and not (the sliced load).
export async function startServers(build) {
  const isolated = await startServer({ root: build, port: 0, isolation: true });
  const plain = await startServer({ root: build, port: 0, isolation: false });
  return {
    isolated: isolated.url,
    plain: plain.url,
    close: () => Promise.all([isolated.server, plain.server].map((s) => new Promise((r) => {
      s.closeAllConnections?.();
      s.close(r);
    }))),
  };
}

// Opens the page and waits for its first frame; keeps the page's own messages for failure reports.
export async function openGame(context, url, { timeout = 60000 } = {}) {
  const page = await newPage(context);
  await page.goto(url);
  await waitReady(page, timeout);
  return page;
}

export async function newPage(context) {
  const page = await context.newPage();
  page.messages = [];
  page.on('console', (m) => page.messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.messages.push(`page error: ${e.message}`));
  return page;
}

export async function waitReady(page, timeout = 60000) {
  await consoleWhenReady(page, null, timeout);
}

// Waits for the first frame and runs console lines in the same task as the frame's promise
// settles, so no frame of the page's own runs before them (text null: none).
export async function consoleWhenReady(page, text, timeout = 60000) {
  await page.waitForFunction(() => window.dogwatch !== undefined, null, { timeout });
  return page.evaluate(([t, ms]) => Promise.race([
    window.dogwatch.ready.then(() => (t === null ? [] : window.dogwatch.console(t))),
    new Promise((_, reject) => setTimeout(() => reject(new Error(`no first frame within ${ms / 1000} s`)), ms)),
  ]), [text, timeout]);
}

// Runs console lines in the page: the answer lines as an array, the game's `log` lines left out.
export async function consoleLines(page, text) {
  return (await page.evaluate((t) => window.dogwatch.console(t), text)).filter((l) => !l.startsWith('log '));
}

export function status(page) {
  return page.evaluate(() => window.dogwatch.status());
}

// The last of the page's own messages, for a failure's reason.
export function recentMessages(page, n = 8) {
  if (!page || !page.messages || page.messages.length === 0) return '';
  return '\n    ' + page.messages.slice(-n).join('\n    ');
}
