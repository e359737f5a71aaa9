#!/usr/bin/env node
// The browser edition's tests, in headless Chromium under SwiftShader:
//
//   node web/tests/run.mjs BUILD_DIR [--filter REGEX] [--jobs N]
//
// Serves BUILD_DIR twice (cross-origin isolated and not), runs every test, prints one line per
// test (ok, or FAIL and why) and exits with 1 when any failed, 2 when it could not start.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  checkBuild, launch, startServers, newPage, openGame, waitReady, consoleWhenReady, consoleLines, status, recentMessages,
} from './browser.mjs';
import { decodePng, colourStats } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kE2eDir = path.resolve(here, '..', '..', 'tests', 'e2e');
// Small frames keep SwiftShader quick; the screenshots get a larger one.
const kViewport = { width: 640, height: 360 };
const kShotViewport = { width: 960, height: 540 };
const kTestTimeoutMs = 300000;
// Lines that take a new profile from the title to the first mission of the board (seed 11).
export const kEnterMission = 'pref FirstCheck = "No"\npref ChoiceDog = 1\nwait 1.6\ntap M1StartBtn\nframes 3\nscene\n';
// A screenshot counts as drawn when it has at least this many colours and no colour covers
// nearly all of it.
const kMinColours = 64;
const kMaxCommonest = 0.9;

class Failure extends Error {}
const expect = (cond, reason) => {
  if (!cond) throw new Failure(reason);
};
const sameLines = (got, want) => got.length === want.length && got.every((l, i) => l === want[i]);

function readLines(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// The first `# NAME: VALUE` line of a script, as run_script.sh reads it.
function header(text, name) {
  const m = new RegExp(`^# ${name}: (.*)$`, 'm').exec(text);
  return m ? m[1].trim() : null;
}

// A script's program options as the page's query (only the seed has one), with the frames
// stepped by the console as in a desktop --script run.
function queryFor(args) {
  const words = (args || '').split(/\s+/).filter(Boolean);
  const query = ['console'];
  for (let i = 0; i < words.length; ++i) {
    if (words[i] === '--seed' && i + 1 < words.length) query.push('seed=' + encodeURIComponent(words[++i]));
    else if (words[i].startsWith('--seed=')) query.push('seed=' + encodeURIComponent(words[i].slice(7)));
    else throw new Failure(`option '${words[i]}' has no counterpart in the page`);
  }
  return '?' + query.join('&');
}

// The differences between two answer lists, diff-like, first few only.
function describeDiff(got, want) {
  const out = [];
  for (let i = 0; i < Math.max(got.length, want.length) && out.length < 6; ++i) {
    if (got[i] !== want[i]) {
      out.push(`line ${i + 1}: want ${want[i] === undefined ? '(nothing)' : JSON.stringify(want[i])}, ` +
        `got ${got[i] === undefined ? '(nothing)' : JSON.stringify(got[i])}`);
    }
  }
  return out.join('; ');
}

// Runs `body(context, watch)` in a fresh browser context, closed afterwards whatever happens; a
// failure carries the last messages of the page that `watch` was handed (it returns the page).
async function inContext(ctx, options, body) {
  const context = await ctx.newContext(options);
  let page = null;
  try {
    return await body(context, (p) => (page = p));
  } catch (e) {
    e.message += recentMessages(page);
    throw e;
  } finally {
    await context.close();
  }
}

// One script (and the .next launch it names) on one page of a fresh context, as
// tests/e2e/run_script.sh runs it on a fresh profile.
async function runScript(ctx, scriptFile) {
  const text = fs.readFileSync(scriptFile, 'utf8');
  const query = queryFor(header(text, 'args'));
  await inContext(ctx, {}, async (context, watch) => {
    const page = watch(await newPage(context));
    await page.goto(ctx.urls.isolated + query);
    for (let file = scriptFile; file;) {
      const body = fs.readFileSync(file, 'utf8');
      const want = readLines(file.replace(/\.[^.]+$/, '.expected'));
      const wantStatus = Number(header(body, 'exit') ?? 0);
      const got = (await consoleWhenReady(page, body)).filter((l) => !l.startsWith('log '));
      expect(sameLines(got, want), `${path.basename(file)}: ${describeDiff(got, want)}`);
      const s = await status(page);
      expect(s === wantStatus, `${path.basename(file)}: status ${s}, expected ${wantStatus}`);
      const next = header(body, 'next');
      file = next ? path.join(path.dirname(file), next) : null;
      if (file) await page.reload();
    }
  });
}

// Where the joystick and the right turn button are on the page, in CSS pixels. The joystick is a
// 230-unit overlay widget 155 units right of and 145 up from the bottom-left corner of the
// 1280x720 reference, scaled to fit; the turn button sits 0.75 right, 1.45 down and 4 ahead of
// the view camera (a vertical field of view of 50 degrees).
function controlPoints({ width, height }) {
  const s = Math.min(width / 1280, height / 720);
  const tanHalf = Math.tan((50 / 2) * (Math.PI / 180));
  const ndcX = 0.75 / (4 * tanHalf * (width / height));
  const ndcY = -1.45 / (4 * tanHalf);
  return {
    stick: { x: 155 * s, y: height - 145 * s, reach: 115 * s },
    turn: { x: ((ndcX + 1) / 2) * width, y: ((1 - ndcY) / 2) * height },
  };
}

function parseNumbers(line, prefix) {
  expect(line && line.startsWith(prefix), `expected '${prefix} ...', got ${JSON.stringify(line)}`);
  return line.slice(prefix.length).trim().split(/\s+/).map(Number);
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

for (const f of fs.readdirSync(kE2eDir).filter((f) => f.endsWith('.script')).sort()) {
  test(`e2e.${f.replace(/\.script$/, '')}`, (ctx) => runScript(ctx, path.join(kE2eDir, f)));
}

// Two fingers at once: a thumb pushing the joystick forward while the other holds the turn
// button. Both must act in the same frames: the rig moves and the view turns.
test('touch.stick_and_turn', async (ctx) => {
  await inContext(ctx, { hasTouch: true }, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console&seed=11'));
    expect((await consoleLines(page, kEnterMission)).includes('scene Play'), 'the mission did not start');
    // The opening seconds: the mission starts moving.
    await consoleLines(page, 'wait 12\n');
    const before = await consoleLines(page, 'pos Rig\nget MoveVector\nget isPointOn\n');
    const rig0 = parseNumbers(before[0], 'pos Rig');
    const yaw0 = parseNumbers(before[1], 'get MoveVector')[1];
    const { stick, turn } = controlPoints(kViewport);
    const cdp = await context.newCDPSession(page);
    const thumb = (y) => ({ x: stick.x, y, id: 1 });
    const finger = { x: turn.x, y: turn.y, id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb(stick.y)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [thumb(stick.y - stick.reach * 0.4)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb(stick.y - stick.reach * 0.4), finger] });
    // The touches reach the game between frames; the next console frame takes them in, then a
    // second of fixed frames with both held.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const held = await consoleLines(page, 'frames 1\nget isPointOn\nwait 1\npos Rig\nget MoveVector\nget isPointOn\n');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const after = await consoleLines(page, 'frames 2\nget isPointOn\n');
    const rig1 = parseNumbers(held[1], 'pos Rig');
    const yaw1 = parseNumbers(held[2], 'get MoveVector')[1];
    const moved = Math.hypot(rig1[0] - rig0[0], rig1[2] - rig0[2]);
    const turned = Math.abs(((yaw1 - yaw0 + 540) % 360) - 180);
    expect(before[2] === 'get isPointOn false', `a finger was on the joystick before any touch (${before[2]})`);
    expect(held[0] === 'get isPointOn true' && held[3] === 'get isPointOn true',
      `the joystick did not report the thumb (${held[0]}, ${held[3]})`);
    expect(moved > 0.5, `the rig moved ${moved.toFixed(2)} m with the stick held (from ${rig0} to ${rig1})`);
    expect(turned > 1, `the view turned ${turned.toFixed(1)} degrees with the turn button held`);
    expect(after[0] === 'get isPointOn false', `the thumb stayed on the joystick after it was lifted (${after[0]})`);
  });
});

// The profile is the page's storage: what the game wrote is there after a reload, and a new
// context (another browser profile) starts empty.
test('profile.survives_reload', async (ctx) => {
  await inContext(ctx, {}, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console'));
    const wrote = await consoleLines(page, 'pref Gold = 1234\npref BrowserCheck = "kept"\npref Gold\n');
    expect(sameLines(wrote, ['pref Gold 1234']), `the write did not read back: ${wrote}`);
    const keys = await page.evaluate(() => Object.keys(localStorage));
    expect(keys.some((k) => k.startsWith('dogwatch.')), `nothing under 'dogwatch.' in the page's storage (${keys})`);
    await page.reload();
    await waitReady(page);
    const read = await consoleLines(page, 'pref Gold\npref BrowserCheck\n');
    expect(sameLines(read, ['pref Gold 1234', 'pref BrowserCheck "kept"']), `after the reload: ${read}`);
    expect((await status(page)) === 0, 'the console reported a failure');
  });
  const other = await ctx.newContext();
  try {
    const page2 = await openGame(other, ctx.urls.isolated + '?console');
    const fresh = await consoleLines(page2, 'pref Gold\n');
    expect(sameLines(fresh, ['pref Gold missing']), `a new browser profile is not empty: ${fresh}`);
  } finally {
    await other.close();
  }
});

// Full storage: every write refused as a full quota would. The game tells the player as the
// desktop does when its disk is full, and the console ends with the status of a failed write.
test('profile.full_storage', async (ctx) => {
  await inContext(ctx, {}, async (context, watch) => {
    await context.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const page = watch(await openGame(context, ctx.urls.isolated + '?console'));
    const got = await consoleLines(page, 'pref Gold = 5\nframes 2\nactive SaveNotice\ntext SaveNoticeText\n');
    expect(got.includes('active SaveNotice 1'), `no notice over the scene: ${got}`);
    const text = got.find((l) => l.startsWith('text SaveNoticeText'));
    // The desktop's words, with the store's reason inside the brackets.
    expect(/^text SaveNoticeText "Your progress could not be saved \(.+\)\. It is kept until you close the game\."$/.test(text || ''),
      `not the desktop's notice: ${text}`);
    const s = await status(page);
    expect(s === 3, `status ${s}, expected 3 (progress not saved)`);
  });
});

async function screenshotCheck(page, file) {
  // Two of the page's own frames, so the picture is a presented one.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const png = await page.screenshot({ path: file });
  const stats = colourStats(decodePng(png));
  expect(stats.distinct >= kMinColours && stats.commonest <= kMaxCommonest,
    `${path.basename(file)} looks blank: ${stats.distinct} colours, the commonest covers ` +
    `${(100 * stats.commonest).toFixed(0)}%`);
}

// "Main" and "Play" drawn, saved in the build folder's screenshots/ for people to look at.
test('screenshot.main_and_play', async (ctx) => {
  await inContext(ctx, { viewport: kShotViewport }, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console&seed=11'));
    const dir = path.join(ctx.build, 'screenshots');
    fs.mkdirSync(dir, { recursive: true });
    const main = await consoleLines(page, 'pref FirstCheck = "No"\npref ChoiceDog = 1\nwait 1.6\nscene\n');
    expect(sameLines(main, ['scene Main']), `not on "Main": ${main}`);
    await screenshotCheck(page, path.join(dir, 'main.png'));
    const play = await consoleLines(page, 'tap M1StartBtn\nframes 3\nscene\nwait 12\n');
    expect(sameLines(play, ['scene Play']), `not in "Play": ${play}`);
    await screenshotCheck(page, path.join(dir, 'play.png'));
  });
});

// Served without cross-origin isolation: the edition without threads, whose background load runs
// in slices over frames, still takes the board's mission into "Play" in the desktop's frames.
test('plain.sliced_load', async (ctx) => {
  await inContext(ctx, {}, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.plain + '?console&seed=11'));
    const where = await page.evaluate(() => ({ isolated: self.crossOriginIsolated, edition: window.dogwatch.edition }));
    expect(!where.isolated && where.edition === 'dogwatch', `expected the edition without threads, got ${JSON.stringify(where)}`);
    const got = await consoleLines(page, kEnterMission + 'get ReviveCitizenCount\n');
    expect(sameLines(got, ['scene Play', 'get ReviveCitizenCount 1']), `the mission did not load: ${got}`);
    expect((await status(page)) === 0, 'the console reported a failure');
  });
});

// The threaded edition where the page is isolated.
test('isolated.threaded_edition', async (ctx) => {
  await inContext(ctx, {}, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console'));
    const where = await page.evaluate(() => ({ isolated: self.crossOriginIsolated, edition: window.dogwatch.edition }));
    const hasMt = fs.existsSync(path.join(ctx.build, 'dogwatch-mt.js'));
    expect(where.isolated, 'the page is not cross-origin isolated behind the isolating server');
    expect(where.edition === (hasMt ? 'dogwatch-mt' : 'dogwatch'), `edition ${where.edition}`);
  });
});

// The back gesture is the game's back key: on the board it quits the game, the page says so,
// and a tap starts it again.
test('page.back_gesture_quits_and_restarts', async (ctx) => {
  await inContext(ctx, { hasTouch: true }, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console&seed=11'));
    const main = await consoleLines(page, 'pref FirstCheck = "No"\nwait 1.6\nscene\n');
    expect(sameLines(main, ['scene Main']), `not on "Main": ${main}`);
    // The gesture pops the page's entry; the key goes down in the next frame, which the console runs.
    await page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('popstate', () => setTimeout(resolve, 0), { once: true });
      history.back();
    }));
    const quit = await consoleLines(page, 'frames 2\nscene\n');
    expect(quit[0] === 'quit 1', `the back key on the board did not quit: ${quit}`);
    await page.waitForSelector('#closed:not([hidden])', { timeout: 10000 });
    expect((await page.evaluate(() => history.length)) >= 2, 'the history entry was not there');
    await Promise.all([page.waitForEvent('load'), page.mouse.click(100, 100)]);
    await waitReady(page);
    const again = await consoleLines(page, 'wait 1.6\nscene\n');
    expect(sameLines(again, ['scene Main']), `after the restart: ${again}`);
  });
});

// A seed the game cannot take: the page says so in its log and starts unseeded.
test('page.bad_seed', async (ctx) => {
  await inContext(ctx, {}, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console&seed=-3'));
    expect(page.messages.some((m) => m.includes('ignoring ?seed=-3')), 'no word about the seed');
    const got = await consoleLines(page, 'scene\n');
    expect(got.length === 1 && got[0].startsWith('scene '), `the console: ${got}`);
  });
});

// A browser without WebGL 2 gets one page that says why, and the game is never loaded.
test('page.no_webgl2', async (ctx) => {
  const browser = await launch(['--disable-webgl2']);
  try {
    const context = await browser.newContext({ viewport: kViewport, serviceWorkers: 'block' });
    const page = await context.newPage();
    const requested = [];
    page.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await page.goto(ctx.urls.isolated);
    const state = await page.evaluate(async () => ({
      webgl2: !!document.createElement('canvas').getContext('webgl2'),
      shown: !document.getElementById('unsupported').hidden,
      text: document.getElementById('unsupported').innerText,
      canvas: getComputedStyle(document.getElementById('canvas')).visibility,
      ready: await window.dogwatch.ready.then(() => 'resolved', (e) => 'rejected: ' + e.message),
    }));
    expect(!state.webgl2, 'the browser still offers WebGL 2 with --disable-webgl2');
    expect(state.shown && /WebGL 2/.test(state.text), `no clear page: ${JSON.stringify(state)}`);
    expect(state.canvas === 'hidden', 'the blank canvas still shows');
    expect(state.ready.startsWith('rejected'), `dogwatch.ready ${state.ready}`);
    expect(!requested.some((p) => /dogwatch(-mt)?\.(js|wasm|data)$/.test(p)), `the game was loaded: ${requested}`);
  } finally {
    await browser.close();
  }
});

// After one visit the offline copy starts the game with no network, still isolated.
test('offline.second_visit', async (ctx) => {
  await inContext(ctx, { serviceWorkers: 'allow' }, async (context, watch) => {
    const page = watch(await openGame(context, ctx.urls.isolated + '?console'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await context.setOffline(true);
    await page.reload();
    await waitReady(page);
    const got = await consoleLines(page, 'scene\n');
    expect(got.length === 1 && got[0].startsWith('scene '), `the console after the offline start: ${got}`);
    const isolated = await page.evaluate(() => self.crossOriginIsolated);
    expect(isolated, 'the offline copy lost the cross-origin isolation');
  });
});

function withTimeout(promise, ms) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Failure(`no result within ${ms / 1000} s`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

async function main(argv) {
  let build = null;
  let filter = null;
  let jobs = 2;
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--filter' && i + 1 < argv.length) filter = new RegExp(argv[++i]);
    else if (argv[i] === '--jobs' && i + 1 < argv.length) jobs = Math.max(1, Number(argv[++i]) || 1);
    else if (!argv[i].startsWith('-') && build === null) build = argv[i];
    else {
      console.error('usage: node web/tests/run.mjs BUILD_DIR [--filter REGEX] [--jobs N]');
      process.exit(2);
    }
  }
  if (build === null) {
    console.error('usage: node web/tests/run.mjs BUILD_DIR [--filter REGEX] [--jobs N]');
    process.exit(2);
  }
  checkBuild(build);
  const chosen = tests.filter((t) => !filter || filter.test(t.name));
  const servers = await startServers(build);
  const browser = await launch();
  const ctx = {
    build,
    urls: servers,
    // A context is a fresh browser profile: empty storage, no offline copy unless a test asks.
    newContext: (options = {}) => browser.newContext({ viewport: kViewport, serviceWorkers: 'block', ...options }),
  };
  let failed = 0;
  let next = 0;
  const worker = async () => {
    while (next < chosen.length) {
      const t = chosen[next++];
      const start = Date.now();
      try {
        await withTimeout(t.fn(ctx), kTestTimeoutMs);
        console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        const reason = e instanceof Failure ? e.message : (e.stack || String(e));
        console.log(`FAIL ${t.name}: ${reason}`);
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(jobs, chosen.length) }, worker));
  await browser.close();
  await servers.close();
  console.log(`${chosen.length - failed} of ${chosen.length} browser tests passed`);
  process.exit(failed ? 1 : 0);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
