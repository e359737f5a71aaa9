'use strict';
// The page around the game: picks the edition (with threads when the page is cross-origin
// isolated), sets up the Module object that the game's script reads, shows the loading, closed,
// failure and unsupported-browser screens, turns the phone's back gesture into the game's back
// key, goes fullscreen on the first tap, and offers the console as window.dogwatch:
//
//   await dogwatch.ready                    settles when the first frame is drawn
//   await dogwatch.console('scene\n')       the answer lines of the script lines, as an array
//   dogwatch.status()                       the exit status a desktop run would have so far
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const screens = ['loading', 'closed', 'failed', 'unsupported'];
  const params = new URLSearchParams(location.search);
  const kMaxSeed = 4294967295;

  let started = false;  // the first frame is drawn
  let closed = false;   // the game quit or failed: no more console, no back key
  let lastStatus = 0;
  let resolveReady;
  let rejectReady;
  const ready = new Promise((resolve, reject) => {
    resolveReady = resolve;
    rejectReady = reject;
  });
  ready.catch(() => {});  // a driver that never waits on it should not see an unhandled rejection

  function show(id) {
    for (const s of screens) $(s).hidden = s !== id;
    canvas.style.visibility = id === null || id === 'loading' ? 'visible' : 'hidden';
  }

  function setLoadingText(text) {
    if (!started && text) $('loading-text').textContent = text;
  }

  // Stops for good with a message; a tap starts the page again.
  function fail(message) {
    if (closed) return;
    closed = true;
    console.error('Dogwatch: ' + message);
    $('failed-text').textContent = message;
    show('failed');
    document.body.classList.remove('running');
    restartOnTap();
    rejectReady(new Error(message));
  }

  function restartOnTap() {
    // A fresh tap (not the one that may have ended the game) or Return starts again.
    const restart = () => location.reload();
    window.addEventListener('pointerdown', restart);
    window.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ') restart();
    });
  }

  // Why this browser cannot run the game, or null when it can. Probed on a canvas of its own, so
  // the game's canvas gets its context with the game's own attributes.
  function unsupportedReason() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return 'It cannot run WebAssembly, which the game is compiled to.';
    }
    let gl = null;
    try {
      gl = document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      gl = null;
    }
    if (!gl) {
      return 'It offers no WebGL 2, which the game draws with: the browser is too old, or 3D graphics ' +
        '(hardware acceleration) are turned off or blocked on this device.';
    }
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }

  // ?seed=N seeds the game's random source as --seed N does on the desktop.
  // ?console hands the frames to the console, as a desktop --script run has them: the game then
  // steps only inside dogwatch.console (fixed 1/40 s frames), so scripts answer as on the desktop.
  function argumentsFromQuery() {
    const args = params.has('console') ? ['--script', '-'] : [];
    const seed = params.get('seed');
    if (seed !== null) {
      if (/^\d{1,10}$/.test(seed) && Number(seed) <= kMaxSeed) {
        args.push('--seed', String(Number(seed)));
      } else {
        console.warn(`Dogwatch: ignoring ?seed=${seed}: the seed is a whole number from 0 to ${kMaxSeed}`);
      }
    }
    return args;
  }

  // Runs console lines in the game and returns its answer text. The text goes through the heap
  // when the game exports malloc, so a long script cannot overflow the stack that ccall uses.
  function callConsole(Module, text) {
    if (Module._malloc && Module._free && Module.stringToUTF8 && Module.lengthBytesUTF8 && Module.UTF8ToString) {
      const size = Module.lengthBytesUTF8(text) + 1;
      const p = Module._malloc(size);
      if (!p) throw new Error('no memory for the console text');
      try {
        Module.stringToUTF8(text, p, size);
        return Module.UTF8ToString(Module._dw_console(p));
      } finally {
        Module._free(p);
      }
    }
    return Module.ccall('dw_console', 'string', ['string'], [text]);
  }

  function readStatus(Module) {
    try {
      if (Module._dw_console_status) lastStatus = Module._dw_console_status();
    } catch (e) {
      // The runtime may be gone after the game quit: the last status read stands.
    }
    return lastStatus;
  }

  function goFullscreen() {
    const el = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) return;
    const request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    try {
      const p = request.call(el, { navigationUI: 'hide' });
      // Refused (an iPhone, a setting): the game plays in the window as it is.
      if (p && p.then) {
        p.then(() => {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
        }, () => {});
      }
    } catch (e) {
      // Refused: ignored as above.
    }
  }

  const reason = unsupportedReason();
  const Module = {
    canvas,
    arguments: argumentsFromQuery(),
    locateFile: (file) => new URL(file, document.baseURI).href,
    // Emscripten's download progress of the data file.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) setLoadingText(`Loading… ${Math.floor((100 * Number(m[1])) / Number(m[2]))}%`);
    },
    dogwatchProgress: (text) => setLoadingText(String(text)),
    dogwatchFirstFrame: () => {
      if (started || closed) return;
      started = true;
      window.dogwatch.firstFrameAt = performance.now();
      show(null);
      document.body.classList.add('running');
      resolveReady();
      registerServiceWorker();
    },
    dogwatchQuit: (exitStatus) => {
      if (closed) return;
      if (typeof exitStatus === 'number') lastStatus = exitStatus;
      readStatus(Module);
      closed = true;
      show('closed');
      document.body.classList.remove('running');
      restartOnTap();
      // A quit before the first frame: nothing will ever draw.
      rejectReady(new Error('the game closed before its first frame'));
    },
    // The game would not start (a desktop run would stop with status 2): its reason, as it gives it.
    dogwatchRefused: (text) => fail(String(text)),
    onAbort: (what) => fail(`The game stopped on an error${what ? ': ' + what : ''}.`),
  };

  const edition = self.crossOriginIsolated && typeof SharedArrayBuffer === 'function' ? 'dogwatch-mt' : 'dogwatch';

  window.dogwatch = {
    ready,
    edition,
    firstFrameAt: null,  // ms from the start of the page's navigation to its first frame
    async console(text) {
      if (typeof text !== 'string') throw new TypeError('dogwatch.console takes the script lines as one string');
      await ready;
      if (closed) throw new Error('the game has closed');
      const answer = callConsole(Module, text);
      readStatus(Module);
      if (answer === '') return [];
      const lines = answer.split('\n');
      if (lines[lines.length - 1] === '') lines.pop();
      return lines;
    },
    status() {
      return started && !closed ? readStatus(Module) : lastStatus;
    },
  };

  if (reason) {
    $('unsupported-text').textContent = reason;
    show('unsupported');
    closed = true;
    rejectReady(new Error('this browser cannot run Dogwatch: ' + reason));
    return;
  }

  function registerServiceWorker() {
    // After the first frame, so the offline copy does not slow the first start.
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Dogwatch: no offline copy: ' + e.message));
  }

  // The back gesture: an entry of our own on the history stack, which the gesture pops; the
  // game gets its back key and the entry goes back on. A reload finds the entry still there.
  if (!(history.state && history.state.dogwatch)) history.pushState({ dogwatch: true }, '');
  window.addEventListener('popstate', () => {
    if (closed) return;  // the game is gone: the next back leaves the page
    if (started && Module._dw_back) Module._dw_back();
    history.pushState({ dogwatch: true }, '');
  });

  window.addEventListener('pointerdown', goFullscreen, { once: true, capture: true });
  window.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }), { capture: true });
  canvas.addEventListener('webglcontextlost', () => fail('The graphics were lost (the browser reset WebGL).'));

  // A build without the threaded edition still plays: the edition without threads runs anywhere.
  function loadGame(name) {
    window.dogwatch.edition = name;
    const script = document.createElement('script');
    script.src = name + '.js';
    script.async = true;
    script.onerror = () => {
      if (name !== 'dogwatch') return loadGame('dogwatch');
      fail(`The game's script ${script.src} could not be loaded. Check the connection and tap to try again.`);
    };
    document.body.appendChild(script);
  }
  window.Module = Module;
  loadGame(edition);
  canvas.focus({ preventScroll: true });
})();
