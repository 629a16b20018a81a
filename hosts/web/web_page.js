// The page's side of the browser host (run before the program): the canvas fitted to the window
// or a phone's screen, the keys, the on-screen keys and a soft keyboard's text, the taps and the
// wheel, the tone, the files in the browser's storage, the page shown at the end, and the
// service worker that keeps the page for use without the network. The program calls it through
// Module.brelixPage (hosts/web/web_host.cpp).
(function () {
  'use strict';
  const kHome = '/home/brelix';
  const kExeDir = '/brelix';
  const kDocPath = kHome + '/BRELIX.DOC';
  const canvas = document.getElementById('screen');
  // Desynchronized: a changed picture goes to the screen without a frame of the whole page,
  // which a blinking cursor would otherwise cost six times a second.
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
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

  // The picture at the largest whole factor that fits the room above the key bar, crisp; where
  // not even the picture's own size fits (a phone), as large as fits, smoothed. Upright on a
  // phone, where the whole screen's rows would be smaller than a phone's small text, the view
  // shows a part of the screen the size of the Menu's box instead, at least kLeastRowPx a row:
  // the box itself on the Menu, the entry picked in the list of places; the view toggle
  // switches to the whole screen and back.
  const keyBar = document.getElementById('keys');
  const keyToggle = document.getElementById('keys-toggle');
  const view = document.getElementById('view');
  const viewToggle = document.getElementById('view-toggle');
  const kBorderPx = 16;  // round the screen's 640x480 (platform/host_web/canvas_painter.h)
  const kCellW = 8;
  const kCellH = 16;
  const kBox = {column: 21, row: 8, columns: 37, rows: 18};  // the Menu's labels and values
  const kLeastRowPx = 14;
  let touch = false;       // the main pointer is a finger (set once the key bar is chosen)
  let wholeChosen = false; // the user asked for the whole screen
  let part = null;         // the cell at the view's top left, or null for the whole screen
  // Upright by the device's screen, not by the room left, which an open soft keyboard takes.
  function wantsPart(roomW, roomH) {
    const wholeRowPx = Math.min(roomW / canvas.width, roomH / canvas.height) * kCellH;
    return touch && screen.height > screen.width && wholeRowPx < kLeastRowPx;
  }
  function fit() {
    if (!canvas.width) return;
    const roomW = document.documentElement.clientWidth;
    const roomH = window.innerHeight - (keyBar.hidden ? 0 : keyBar.offsetHeight);
    const partPossible = wantsPart(roomW, roomH) && part !== null;
    viewToggle.hidden = !running || !partPossible;
    const shown = partPossible && !wholeChosen;
    viewToggle.textContent = shown ? 'Whole screen' : 'Menu';
    viewToggle.setAttribute('aria-pressed', String(!shown));
    let scale, width, height, left = 0, top = 0;
    if (shown) {
      scale = Math.min(roomW / (kBox.columns * kCellW), roomH / (kBox.rows * kCellH));
      width = kBox.columns * kCellW * scale;
      height = kBox.rows * kCellH * scale;
      left = -(kBorderPx + part.column * kCellW) * scale;
      top = -(kBorderPx + part.row * kCellH) * scale;
    } else {
      const fits = Math.min(roomW / canvas.width, roomH / canvas.height);
      scale = fits >= 1 ? Math.floor(fits) : Math.max(fits, 0.05);
      width = canvas.width * scale;
      height = canvas.height * scale;
    }
    view.style.width = width + 'px';
    view.style.height = height + 'px';
    canvas.style.width = (canvas.width * scale) + 'px';
    canvas.style.height = (canvas.height * scale) + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.classList.toggle('smooth', !Number.isInteger(scale));
  }
  viewToggle.addEventListener('pointerdown', (event) => event.preventDefault());
  viewToggle.addEventListener('click', () => {
    wholeChosen = !wholeChosen;
    fit();
  });

  // What the view shows of the screen now: the Menu's box, the list of places round the entry
  // picked (the one in the colour of the list's key line), or, on any other page, all of it.
  const kColumns = 80;
  const kPickerRows = 25;  // each column of the list: 25 entries of 19 characters from row 4
  function pickedEntry() {
    const w = kColumns * kCellW;
    const pixels = context.getImageData(kBorderPx, kBorderPx, w, (4 + kPickerRows) * kCellH).data;
    const at = (x, y) => ((y * w + x) * 4);
    const same = (a, b) => pixels[a] === pixels[b] && pixels[a + 1] === pixels[b + 1] &&
                           pixels[a + 2] === pixels[b + 2];
    // The key line, "<arrows> Home/End <Enter> (S)ort Esc" from column 22 of row 2, is in the
    // colour of the pick: the first pixel of it that is not the background's.
    const background = at(0, 2 * kCellH);
    let pick = -1;
    for (let y = 2 * kCellH; y < 3 * kCellH && pick < 0; y++) {
      for (let x = 22 * kCellW; x < 52 * kCellW; x++) {
        if (!same(at(x, y), background)) { pick = at(x, y); break; }
      }
    }
    if (pick < 0) return null;
    for (let entry = 0; entry < 4 * kPickerRows; entry++) {
      const column = Math.floor(entry / kPickerRows) * 20 + 1;
      const row = entry % kPickerRows + 4;
      for (let y = row * kCellH; y < (row + 1) * kCellH; y++) {
        for (let x = column * kCellW; x < (column + 19) * kCellW; x++) {
          if (same(at(x, y), pick)) return {column, row};
        }
      }
    }
    return null;
  }
  function placePart() {
    const rows = page.screenText.split('\n').map((line) => [...line]);
    const cell = (column, row) => (rows[row] || [])[column];
    let next = null;
    if (cell(kBox.column, kBox.row - 1) === '\u2554' && cell(kBox.column, kBox.row + 17) === '\u255A') {
      next = {column: kBox.column, row: kBox.row};
    } else if ((rows[0] || []).join('').includes('Select a City')) {
      const picked = pickedEntry();
      // The view keeps its place while the entry is in it, else moves to show it whole.
      const now = part || {column: 1, row: 4};
      next = {column: now.column, row: now.row};
      if (picked) {
        if (picked.column < next.column || picked.column + 19 > next.column + kBox.columns) {
          next.column = Math.min(picked.column, kColumns - kBox.columns);
        }
        if (picked.row < next.row || picked.row >= next.row + kBox.rows) {
          next.row = Math.max(0, Math.min(picked.row - Math.floor(kBox.rows / 2),
                                          4 + kPickerRows - kBox.rows));
        }
      }
    }
    if (next === part || (next && part && next.column === part.column && next.row === part.row)) {
      return;
    }
    part = next;
    fit();
  }
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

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
    // A soft keyboard's key (Android reports "Unidentified", code 229): its text comes as input.
    if (event.isComposing || event.key === 'Unidentified' || event.keyCode === 229) return;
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
  // A shift key let go wakes the program too: it sleeps until something can change for it.
  function onKeyUp(event) {
    heldCodes.delete(event.code);
    readLocks(event);
    if (wake) wake();
  }
  function readLocks(event) {
    if (!event.getModifierState) return;
    lockBits = (event.getModifierState('ScrollLock') ? 64 : 0) |
               (event.getModifierState('NumLock') ? 128 : 0) |
               (event.getModifierState('CapsLock') ? 256 : 0);
  }
  function press(key) {
    if (!running) return;
    queue.push(key);
    if (wake) wake();
  }

  // Taps, clicks and the wheel on the screen, as places on the picture in its own pixels. A tap
  // also opens the soft keyboard (the hidden text field takes the focus); a mouse's click keeps
  // the page as it is on a desktop.
  const typing = document.getElementById('typing');
  const pointers = [];
  function pointAt(event, kind) {
    const box = canvas.getBoundingClientRect();
    if (!box.width || !box.height) return;
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    pointers.push({kind, x, y});
    if (wake) wake();
  }
  canvas.addEventListener('pointerdown', (event) => {
    if (!running || !event.isPrimary || event.button > 0) return;
    startAudio();
    pointAt(event, 0);
    if (event.pointerType === 'mouse') canvas.focus();
  });
  // A phone opens its keyboard only for a focus given as a tap ends.
  canvas.addEventListener('pointerup', (event) => {
    if (running && event.isPrimary && event.pointerType !== 'mouse') {
      typing.focus({preventScroll: true});
    }
  });
  // A wheel notch is about 100 pixels of scrolling; a touchpad sends many small steps.
  let wheelRest = 0;
  canvas.addEventListener('wheel', (event) => {
    if (!running) return;
    event.preventDefault();
    const step = event.deltaMode === 0 ? event.deltaY : event.deltaY * 100;
    wheelRest += step;
    while (Math.abs(wheelRest) >= 50) {
      pointAt(event, wheelRest < 0 ? 1 : 2);
      wheelRest -= Math.sign(wheelRest) * 100;
      if (Math.abs(wheelRest) < 50) wheelRest = 0;
    }
  }, {passive: false});

  // The soft keyboard's text, also what a phone's keyboard composes (word suggestions, accents):
  // each character as the key that types it; the field itself stays empty.
  function typeText(text) {
    for (const character of text) {
      if (character === '\n') press({code: 'Enter', key: 'Enter', mods: 0});
      else press({code: '', key: character, mods: 0});
    }
  }
  typing.addEventListener('beforeinput', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'insertText' && event.data) {
      typeText(event.data);
    } else if (event.inputType === 'deleteContentBackward') {
      press({code: 'Backspace', key: 'Backspace', mods: 0});
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      press({code: 'Enter', key: 'Enter', mods: 0});
    } else {
      return;
    }
    event.preventDefault();
  });
  typing.addEventListener('compositionend', (event) => {
    if (event.data) typeText(event.data);
    typing.value = '';
  });
  typing.addEventListener('input', (event) => {
    if (event.isComposing || !typing.value) return;
    typeText(typing.value);
    typing.value = '';
  });

  // The on-screen keys. A key pressed keeps the focus where it was, so an open soft keyboard
  // stays open.
  for (const button of keyBar.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      startAudio();
      press({code: button.dataset.code, key: button.dataset.key || button.dataset.code,
             mods: Number(button.dataset.mods || 0)});
    });
  }
  // The key bar: shown on a touch screen whose main pointer is a finger (a phone, a tablet),
  // hidden where the main pointer is a mouse or a touchpad, as on a desktop or a laptop with its
  // keyboard, unless the user chose otherwise.
  const kBarChoice = 'brelix-key-bar';
  function storedChoice() {
    try { return localStorage.getItem(kBarChoice); } catch (e) { return null; }
  }
  function showBar(shown, remember) {
    keyBar.hidden = !shown;
    keyToggle.setAttribute('aria-pressed', String(shown));
    if (remember) {
      try { localStorage.setItem(kBarChoice, shown ? 'shown' : 'hidden'); } catch (e) { /* none */ }
    }
    fit();
  }
  touch = !window.matchMedia('(pointer: fine)').matches &&
          (window.matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0);
  const choice = storedChoice();
  showBar(choice ? choice === 'shown' : touch, false);
  keyToggle.addEventListener('click', () => showBar(keyBar.hidden, true));

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => {
    heldCodes.clear();
    if (wake) wake();
  });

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
    queued() { return queue.length + pointers.length; },
    nextPointer(xPtr, yPtr) {
      const next = pointers.shift();
      if (!next) return -1;
      HEAP32[xPtr >> 2] = next.x;
      HEAP32[yPtr >> 2] = next.y;
      return next.kind;
    },
    present(width, height, rgba, x, y, w, h, borderRgb, text) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      if (w > 0 && h > 0) context.putImageData(new ImageData(rgba, w, h), x, y);
      if (text !== null) page.screenText = text;
      if (touch && (text !== null || w > 0)) placePart();
      // Set only when it changes: each new style has the browser restyle the page.
      if (borderRgb !== shownBorder) {
        document.body.style.backgroundColor = '#' + borderRgb.toString(16).padStart(6, '0');
        shownBorder = borderRgb;
      }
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
      if (queue.length || pointers.length) return Promise.resolve();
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
      view.hidden = true;
      keyBar.hidden = true;
      keyToggle.hidden = true;
      viewToggle.hidden = true;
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

  // After one visit the page starts without the network: the service worker keeps its files.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without it the page works as before, with the network.
    });
  }
})();
