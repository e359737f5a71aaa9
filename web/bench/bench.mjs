#!/usr/bin/env node
// The browser edition's figures, in headless Chromium under SwiftShader:
//
//   node web/bench/bench.mjs BUILD_DIR [--runs N] [--desktop DIR]
//
// - the download of each edition (the page's files and the edition's own), compressed with gzip;
// - start to first drawn frame, from a fresh browser profile (median of N runs);
// - a drawn mission frame at 1280x720 (the engine's own frames, Module._dw_bench_frames);
// - the longest frame of a live page while a mission loads (in slices without threads);
// - the tab's memory: the wasm memory and the peak JavaScript heap (CDP Performance.getMetrics);
// - beside them, the desktop game's own figures from the same run (desktop.mjs), from the build
//   that ./test.sh makes (build/play; --desktop DIR names another).
//
// One line a figure: name, value, unit, goal and the value's ratio to it (below 1 is within).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { desktopFigures } from './desktop.mjs';
import { checkBuild, launch, startServers, openGame, waitReady, consoleLines } from '../tests/browser.mjs';

const kPageFiles = ['index.html', 'page.js', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const kEditions = {
  threads: { files: ['dogwatch-mt.js', 'dogwatch-mt.wasm', 'dogwatch-mt.worker.js', 'dogwatch-mt.data'], server: 'isolated' },
  plain: { files: ['dogwatch.js', 'dogwatch.wasm', 'dogwatch.data'], server: 'plain' },
};
const kToTitle = 'pref FirstCheck = "No"\npref ChoiceDog = 1\nwait 1.6\n';
const kEnterMission = kToTitle + 'tap M1StartBtn\nframes 3\nscene\nwait 12\n';
const kMissionFrames = 120;
const kRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const kUsage = 'usage: node web/bench/bench.mjs BUILD_DIR [--runs N] [--desktop DIR]';

function report(name, value, unit, goal) {
  const fmt = (v) => (v === null || v === undefined || Number.isNaN(v) ? '-' : Number(v.toPrecision(4)).toString());
  const goalText = goal ? `${fmt(goal)} ${unit}` : '-';
  const ratio = goal && value !== null ? (value / goal).toFixed(2) : '-';
  console.log(`${name.padEnd(40)} ${fmt(value).padStart(9)} ${unit.padEnd(2)} ${goalText.padStart(14)} ${ratio.padStart(8)}`);
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
}

function gzipSize(build, files) {
  let total = 0;
  for (const f of files) {
    const file = path.join(build, f);
    if (fs.existsSync(file)) total += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return total;
}

async function firstFrameMs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, serviceWorkers: 'block' });
  try {
    const page = await openGame(context, url);
    // From the start of the navigation (the page's time origin) to the first drawn frame, as
    // the page saw it settle.
    return await page.evaluate(() => window.dogwatch.ready.then(() => window.dogwatch.firstFrameAt));
  } finally {
    await context.close();
  }
}

async function memory(page, cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => {
    const M = window.Module;
    const buffer = (M.wasmMemory && M.wasmMemory.buffer) || (M.HEAP8 && M.HEAP8.buffer);
    return buffer ? buffer.byteLength : null;
  });
  return { js: m.JSHeapTotalSize ?? null, wasm };
}

async function missionFigures(browser, url, edition) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block' });
  try {
    const page = await openGame(context, url);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    let peakJs = 0;
    const sample = async () => {
      const m = await memory(page, cdp);
      peakJs = Math.max(peakJs, m.js ?? 0);
      return m;
    };
    await sample();
    const entered = await consoleLines(page, kEnterMission);
    if (!entered.includes('scene Play')) throw new Error(`the mission did not start: ${entered}`);
    await sample();
    const frameMs = await page.evaluate((n) => window.Module._dw_bench_frames(n), kMissionFrames);
    const m = await sample();
    report(`Web_MissionFrame1280x720/${edition}`, frameMs, 'ms');
    report(`Web_WasmMemory/${edition}`, m.wasm === null ? null : m.wasm / 2 ** 20, 'MB');
    report(`Web_JsHeapPeak/${edition}`, peakJs / 2 ** 20, 'MB');
  } finally {
    await context.close();
  }
}

// The mission launched from the board in a live page (the page's own frames, no console): the
// longest gap between two animation frames in the seconds after START is clicked, which covers
// the mission's load (in slices over frames without threads, on a worker with them).
const kLiveViewport = { width: 640, height: 360 };
// START of the first mission card, as a fraction of a 16:9 page.
const kStartButton = { x: 0.13, y: 0.755 };
const kWatchMs = 8000;
const kIdleMs = 3000;

async function liveLoad(browser, url) {
  const context = await browser.newContext({ viewport: kLiveViewport, serviceWorkers: 'block' });
  try {
    // The profile skips the training room; then the page reloads live, on the title.
    const page = await openGame(context, url + '?console&seed=11');
    await consoleLines(page, 'pref FirstCheck = "No"\npref ChoiceDog = 1\n');
    await page.goto(url + '?seed=11');
    await waitReady(page);
    await page.waitForTimeout(3000);  // the title, then the board
    const longestFrame = (ms) => page.evaluate((ms) => new Promise((resolve) => {
      let longest = 0;
      let last = null;
      const end = performance.now() + ms;
      const tick = (t) => {
        if (last !== null) longest = Math.max(longest, t - last);
        last = t;
        if (t < end) requestAnimationFrame(tick);
        else resolve(longest);
      };
      requestAnimationFrame(tick);
    }), ms);
    // The board alone first, for comparison: SwiftShader on a busy machine has slow frames too.
    const idle = await longestFrame(kIdleMs);
    const watch = longestFrame(kWatchMs);
    await page.waitForTimeout(200);
    await page.mouse.click(kStartButton.x * kLiveViewport.width, kStartButton.y * kLiveViewport.height);
    return { idle, load: await watch };
  } finally {
    await context.close();
  }
}

async function main(argv) {
  let build = null;
  let runs = 3;
  let desktop = path.join(kRoot, 'build/play');
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--runs' && i + 1 < argv.length && /^[1-9]\d*$/.test(argv[i + 1])) runs = Number(argv[++i]);
    else if (argv[i] === '--desktop' && i + 1 < argv.length) desktop = argv[++i];
    else if (!argv[i].startsWith('-') && build === null) build = argv[i];
    else {
      console.error(kUsage);
      process.exit(2);
    }
  }
  if (build === null) {
    console.error(kUsage);
    process.exit(2);
  }
  checkBuild(build);
  const editions = Object.entries(kEditions).filter(([, e]) => fs.existsSync(path.join(build, e.files[0])));
  console.log(`${'benchmark'.padEnd(40)} ${'value'.padStart(9)} ${''.padEnd(2)} ${'goal'.padStart(14)} ${'ratio'.padStart(8)}`);
  for (const [name, e] of editions) {
    report(`Web_DownloadGzip/${name}`, gzipSize(build, [...kPageFiles, ...e.files]) / 2 ** 20, 'MB', 4);
  }
  const servers = await startServers(build);
  const browser = await launch();
  let failed = false;
  const attempt = async (what, fn) => {
    try {
      await fn();
    } catch (e) {
      failed = true;
      console.error(`${what} failed: ${e.message}`);
    }
  };
  try {
    for (const [name, e] of editions) {
      await attempt(`first frame (${name})`, async () => {
        const times = [];
        for (let i = 0; i < runs; ++i) times.push(await firstFrameMs(browser, servers[e.server]));
        report(`Web_FirstFrame/${name}`, median(times) / 1000, 's', 2);
      });
    }
    for (const [name, e] of editions) {
      await attempt(`mission frame (${name})`, () => missionFigures(browser, servers[e.server] + '?console&seed=11', name));
    }
    for (const [name, e] of editions) {
      await attempt(`live load (${name})`, async () => {
        const { idle, load } = await liveLoad(browser, servers[e.server]);
        report(`Web_BoardLongestFrame/${name}`, idle, 'ms');
        report(`Web_LoadLongestFrame/${name}`, load, 'ms', 100);
      });
    }
  } finally {
    await browser.close();
    await servers.close();
  }
  await attempt('desktop figures', () => desktopFigures(kRoot, desktop, runs, report, median));
  process.exit(failed ? 1 : 0);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
