// The page's side of the browser host (run before the program): the canvas, the keys, the tone,
// the files in the browser's storage and the page shown at the end. The program calls it through
// Module.brelixPage (platform/host_web/web_host.cpp).
(function () {
  'use strict';
  const kHome = '/home/brelix';
  const kExeDir = '/brelix';
  const kDocPath = kHome + '/BRELIX.DOC';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const queue = [];
  const heldCodes = new Set();
  let wake = null;
  let storageWorks = true;
  let audio = null;
  let running = true;
  let shownBorder = -1;  // the border colour the page has, as 0xRRGGBB

  const kHeldBits = {ShiftLeft: 1, ShiftRight: 2, ControlLeft: 4, ControlRight: 8,
                     AltLeft: 16, AltRight: 32};
  let lockBits = 0;

  // The picture at the largest whole factor that fits the window, crisp.
  function fit() {
    if (!canvas.width) return;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / canvas.width,
                                                  window.innerHeight / canvas.height)));
    canvas.style.width = (canvas.width * scale) + 'px';
    canvas.style.height = (canvas.height * scale) + 'px';
  }
  window.addEventListener('resize', fit);

  // Web Audio may start only after the user has done something on the page: the first key.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    const ctx = new AudioContext();
    const gain = ctx.createGain();
    gain.gain.value = 0;
    gain.connect(ctx.destination);
    const oscillator = ctx.createOscillator();
    oscillator.type = 'square';
    oscillator.connect(gain);
    oscillator.start();
    audio = {ctx, gain, oscillator, on: false, hz: 0};
  }

  function onKeyDown(event) {
    if (!running) return;
    startAudio();
    if (event.code && kHeldBits[event.code]) heldCodes.add(event.code);
    readLocks(event);
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.code === 'Enter' && event.altKey && !altGraph) {
      event.preventDefault();
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
      return;
    }
    const mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                 (event.altKey && !altGraph ? 4 : 0) | (altGraph ? 8 : 0) |
                 (event.metaKey ? 16 : 0);
    // Every key is BRELIX's while the page has the focus, F1 to F12 and Tab with them, except the
    // browser's own shortcuts: those with Command or Windows, and with Ctrl on a typing key.
    const browserShortcut = event.metaKey || (event.ctrlKey && !altGraph && event.key.length === 1);
    if (!browserShortcut) event.preventDefault();
    queue.push({code: event.code || '', key: event.key || '', mods});
    if (wake) wake();
  }
  function onKeyUp(event) {
    heldCodes.delete(event.code);
    readLocks(event);
  }
  function readLocks(event) {
    if (!event.getModifierState) return;
    lockBits = (event.getModifierState('ScrollLock') ? 64 : 0) |
               (event.getModifierState('NumLock') ? 128 : 0) |
               (event.getModifierState('CapsLock') ? 256 : 0);
  }
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => heldCodes.clear());

  // BRELIX.DOC, once the help pages have been written, as a download beside the screen.
  let docUrl = null;
  function offerDoc() {
    const link = document.getElementById('doc');
    if (!link || !FS.analyzePath(kDocPath).exists) return;
    if (docUrl) URL.revokeObjectURL(docUrl);
    docUrl = URL.createObjectURL(new Blob([FS.readFile(kDocPath)], {type: 'text/plain'}));
    link.href = docUrl;
    link.hidden = false;
  }

  // True when the files went to or came from IndexedDB. A storage that fails, even by throwing
  // from one of its callbacks, or that does not answer in time, is a failure, never a hang.
  const kStorageTimeoutMs = 15000;
  function syncFs(populate) {
    return new Promise((resolve) => {
      let timer = null;
      const done = (ok) => {
        clearTimeout(timer);
        window.removeEventListener('unhandledrejection', onFailure);
        resolve(ok);
      };
      const onFailure = (event) => {
        event.preventDefault();
        done(false);
      };
      timer = setTimeout(() => done(false), kStorageTimeoutMs);
      window.addEventListener('unhandledrejection', onFailure);
      try {
        FS.syncfs(populate, (error) => done(!error));
      } catch (e) {
        done(false);
      }
    });
  }

  const page = {
    keysPending: 0,
    waitingForKey: false,
    queued() { return queue.length; },
    present(width, height, rgba, x, y, w, h, borderRgb, text) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      if (w > 0 && h > 0) {
        context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), w, h), x, y);
      }
      // Set only when it changes: each new style has the browser restyle the page.
      if (borderRgb !== shownBorder) {
        document.body.style.backgroundColor = '#' + borderRgb.toString(16).padStart(6, '0');
        shownBorder = borderRgb;
      }
      page.screenText = text;
    },
    screenText: '',
    nextKey(codePtr, keyPtr, bytes) {
      const next = queue.shift();
      if (!next) return -1;
      stringToUTF8(next.code, codePtr, bytes);
      stringToUTF8(next.key, keyPtr, bytes);
      return next.mods;
    },
    held() {
      let bits = lockBits;
      for (const code of heldCodes) bits |= kHeldBits[code];
      return bits;
    },
    tone(on, hz) {
      if (!audio) return;
      const sounding = on && hz > 0 && hz <= 20000;
      if (sounding === audio.on && (!sounding || hz === audio.hz)) return;
      if (sounding) audio.oscillator.frequency.value = hz;
      audio.gain.gain.value = sounding ? 0.08 : 0;
      audio.on = sounding;
      audio.hz = hz;
      if (sounding) {
        page.toneStarts++;
        page.toneHz = audio.oscillator.frequency.value;
      }
    },
    toneStarts: 0,  // for tests: the tones begun, the last one's frequency and whether it sounds
    toneHz: 0,
    toneSounding() { return Boolean(audio && audio.on); },
    toneKind() { return audio ? audio.oscillator.type : ''; },
    wait(ms) {
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = setTimeout(() => { wake = null; resolve(); }, ms);
        wake = () => { clearTimeout(timer); wake = null; resolve(); };
      });
    },
    async store() {
      const stored = storageWorks && await syncFs(false);
      offerDoc();
      return stored ? 1 : 0;
    },
    ended(status) {
      running = false;
      if (audio) audio.ctx.close();
      const end = document.getElementById('ended');
      document.getElementById('status').textContent = String(status);
      end.hidden = false;
      canvas.hidden = true;
      document.body.style.backgroundColor = '';
      page.hasEnded = true;
    },
    hasEnded: false,
  };
  Module.brelixPage = page;
  window.brelix = page;  // for tests: the screen's text, the keys not yet taken, the end

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(kExeDir);
    FS.mkdir(kHome);
    // CITYDATA.TXT comes with the page; the program reads it beside its executable.
    addRunDependency('CITYDATA.TXT');
    fetch('CITYDATA.TXT').then((response) => {
      if (!response.ok) throw new Error(response.status);
      return response.arrayBuffer();
    }).then((data) => {
      FS.writeFile(kExeDir + '/CITYDATA.TXT', new Uint8Array(data));
    }).catch(() => {
      // The program reports a missing list of places itself.
    }).finally(() => removeRunDependency('CITYDATA.TXT'));
    // BRELIX.CFG and BRELIX.DOC live in IndexedDB; without it every save fails as it would on
    // a full disk, and the program says so.
    addRunDependency('storage');
    let mounted = true;
    try {
      FS.mount(IDBFS, {}, kHome);
    } catch (e) {
      mounted = false;
    }
    (mounted ? syncFs(true) : Promise.resolve(false)).then((loaded) => {
      storageWorks = loaded;
      offerDoc();
      removeRunDependency('storage');
    });
  });
  document.getElementById('again').addEventListener('click', () => location.reload());
  canvas.focus();
})();
