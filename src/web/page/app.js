// Orvane Kestrin — the page that works the radio from a browser.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);

  // Raw readings at full scale, until the program says otherwise in its hello.
  const FS_DEFAULT = { sMeter: 241, po: 213, swr: 120, alc: 120, comp: 210 };
  const fullScale = Object.assign({}, FS_DEFAULT);
  const SEGMENTS = 24;
  const STEPS = [1, 10, 100, 1000, 10000, 100000, 1000000];
  const MAX_STEP = 1000000;
  const MIN_HZ = 30000;      // the IC-7300 receives from 30 kHz...
  const MAX_HZ = 74800000;   // ...to 74.8 MHz
  const DATA_MODES = ['LSB', 'USB', 'AM', 'FM'];
  const OWNER_TEXT = {
    window: 'Émission tenue par la fenêtre du programme',
    network: 'Émission tenue par un client rigctl',
    page: 'Émission tenue par une autre page',
  };

  const state = {};
  let sweepCount = 0;
  let drawCount = 0;

  // Read-only view for whoever inspects the page.
  const api = {};
  Object.defineProperties(api, {
    state: { enumerable: true, get: () => Object.freeze(Object.assign({}, state)) },
    sweeps: { enumerable: true, get: () => sweepCount },
    drawn: { enumerable: true, get: () => drawCount },
  });
  Object.freeze(api);
  Object.defineProperty(window, 'kestrin', { value: api, enumerable: true });

  // ---------------------------------------------------------------- elements
  const el = {
    body: document.body,
    banner: $('banner'),
    lamp: $('lamp'),
    linkWord: $('link-word'),
    status: $('status'),
    freq: $('frequency'),
    digits: document.querySelector('#frequency .digits'),
    freqForm: $('freq-form'),
    freqInput: $('freq-input'),
    freqMsg: $('freq-msg'),
    vfoA: $('vfo-a'),
    vfoB: $('vfo-b'),
    split: $('split'),
    data: $('data'),
    att: $('att'),
    ptt: $('ptt'),
    txOwner: $('tx-owner'),
    metersRx: $('meters-rx'),
    metersTx: $('meters-tx'),
    scopePanel: $('scope-panel'),
    scope: $('scope'),
    scopeMsg: $('scope-msg'),
    toast: $('toast'),
  };
  const controls = Array.from(document.querySelectorAll('main button, main input'));
  const modeButtons = Array.from(document.querySelectorAll('[data-mode]'));
  const filterButtons = Array.from(document.querySelectorAll('[data-filter]'));
  const preampButtons = Array.from(document.querySelectorAll('[data-preamp]'));
  const agcButtons = Array.from(document.querySelectorAll('[data-agc]'));

  function setOn(button, on) {
    button.classList.toggle('on', on);
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  function groupHz(hz) {
    return String(Math.round(hz)).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
  }

  const isNum = (v) => typeof v === 'number' && Number.isFinite(v);

  // ---------------------------------------------------------------- socket
  let ws = null;
  let sockOpen = false;
  let refused = false;
  let firstAttempt = true;
  let backoff = 1000;
  let retryTimer = 0;
  let forceAll = false;

  function connect() {
    retryTimer = 0;
    if (refused) return;
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    let sock;
    try {
      sock = new WebSocket(scheme + location.host + '/ws');
    } catch (e) {
      firstAttempt = false;
      renderLink();
      scheduleRetry();
      return;
    }
    sock.binaryType = 'arraybuffer';
    ws = sock;
    sock.onopen = () => {
      if (ws !== sock) return;
      sockOpen = true;
      firstAttempt = false;
      backoff = 1000;
      forceAll = true; // the first state is whole: draw all of it again
      scopeSent = null;
      setOnline(true);
      syncScope();
    };
    sock.onmessage = (ev) => {
      if (ws !== sock) return;
      const d = ev.data;
      if (typeof d === 'string') onText(d);
      else if (d instanceof ArrayBuffer) onSweep(d);
      else if (ArrayBuffer.isView(d)) onSweep(d.buffer.slice(d.byteOffset, d.byteOffset + d.byteLength));
      else if (d && typeof d.arrayBuffer === 'function') d.arrayBuffer().then((b) => { if (ws === sock) onSweep(b); });
    };
    sock.onclose = (ev) => {
      if (ws !== sock) return;
      ws = null;
      sockOpen = false;
      firstAttempt = false;
      // Too many pages: the program said so (or at least closed with "try later").
      if (ev.code === 1013 && !refused) showRefused('');
      setOnline(false);
      scheduleRetry();
    };
    sock.onerror = () => { /* onclose follows */ };
  }

  function scheduleRetry() {
    if (refused || retryTimer) return;
    const delay = backoff;
    backoff = Math.min(backoff * 2, 10000);
    retryTimer = setTimeout(connect, delay);
  }

  function send(msg) {
    if (!sockOpen || !ws) return false;
    try {
      ws.send(JSON.stringify(msg));
      return true;
    } catch (e) {
      return false;
    }
  }

  function setOnline(on) {
    el.body.classList.toggle('offline', !on);
    for (const c of controls) c.disabled = !on;
    if (!on) {
      scopeSent = null;
      scopeLive = false;
      updateScopeMsg();
      drag = null;
    }
    renderLink();
    renderOwner();
  }

  function onText(text) {
    let msg;
    try {
      msg = JSON.parse(text);
    } catch (e) {
      return;
    }
    if (!msg || typeof msg !== 'object') return;
    switch (msg.type) {
      case 'hello': onHello(msg); break;
      case 'state': applyState(msg.values); break;
      case 'notice': if (typeof msg.text === 'string') toast(msg.text); break;
      case 'refused': showRefused(typeof msg.text === 'string' ? msg.text : ''); break;
      default: break;
    }
  }

  function onHello(msg) {
    const fs = msg.fullScale;
    if (fs && typeof fs === 'object') {
      for (const k of Object.keys(FS_DEFAULT)) {
        if (isNum(fs[k]) && fs[k] > 0) fullScale[k] = fs[k];
      }
    }
    for (const m of meters) m.lit = -1, m.text = null;
    setupZones();
    renderMeters();
  }

  function showRefused(text) {
    refused = true;
    if (retryTimer) clearTimeout(retryTimer), retryTimer = 0;
    el.banner.textContent = text || 'Trop de pages sont déjà ouvertes sur le programme.';
    el.banner.hidden = false;
  }

  let toastTimer = 0;
  function toast(text) {
    el.toast.textContent = text;
    el.toast.classList.add('show');
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => el.toast.classList.remove('show'), 4000);
  }

  // ---------------------------------------------------------------- state
  const RENDER = {
    connected: renderLink,
    status: renderStatus,
    frequency: renderFrequencyAll,
    otherFrequency: renderVfo,
    vfo: renderVfo,
    step: renderStep,
    split: renderSplit,
    mode: renderMode,
    data: renderData,
    filter: renderFilter,
    preamp: renderPreamp,
    agc: renderAgc,
    attenuator: renderAtt,
    transmitting: renderTx,
    txOwner: renderOwner,
    countdown: renderPtt,
    sMeter: renderMeters,
    po: renderMeters,
    swr: renderMeters,
    alc: renderMeters,
    comp: renderMeters,
    scope: renderScopeFlag,
  };

  function applyState(values) {
    if (!values || typeof values !== 'object') return;
    const todo = new Set();
    for (const key of Object.keys(values)) {
      const v = values[key];
      if (!forceAll && state[key] === v) continue;
      state[key] = v;
      const r = RENDER[key];
      if (r) todo.add(r);
    }
    forceAll = false;
    for (const r of todo) r();
  }

  function renderLink() {
    const ok = sockOpen && state.connected === true;
    el.lamp.classList.toggle('ok', ok);
    let word;
    if (!sockOpen) word = firstAttempt ? 'Connexion…' : 'Déconnecté du programme';
    else word = state.connected === true ? 'EN LIGNE' : 'HORS LIGNE';
    if (el.linkWord.textContent !== word) el.linkWord.textContent = word;
  }

  function renderStatus() {
    el.status.textContent = typeof state.status === 'string' ? state.status : '';
  }

  // ---------------------------------------------------------------- readout
  let digitEls = [];
  let digitSteps = [];
  let digitChars = [];

  function buildDigits(n) {
    const frag = document.createDocumentFragment();
    digitEls = [];
    digitSteps = [];
    digitChars = [];
    for (let i = 0; i < n; i++) {
      if (i > 0 && (n - i) % 3 === 0) {
        const sep = document.createElement('span');
        sep.className = 'sep';
        sep.textContent = '.';
        frag.appendChild(sep);
      }
      const d = document.createElement('span');
      const step = Math.pow(10, n - 1 - i);
      d.className = 'digit';
      d.dataset.digit = String(i);
      d.dataset.step = String(step);
      d.textContent = '-';
      frag.appendChild(d);
      digitEls.push(d);
      digitSteps.push(step);
      digitChars.push('-');
    }
    el.digits.textContent = '';
    el.digits.appendChild(frag);
  }

  const hasFreq = () => isNum(state.frequency) && state.frequency >= 0;

  function renderFrequency() {
    let s;
    if (hasFreq()) {
      s = String(Math.round(state.frequency));
      if (s.length < 8) s = '00000000'.slice(s.length) + s;
    } else {
      s = '--------';
    }
    if (s.length !== digitEls.length) {
      buildDigits(s.length);
      renderStep();
    }
    for (let i = 0; i < s.length; i++) {
      if (digitChars[i] !== s[i]) {
        digitChars[i] = s[i];
        digitEls[i].textContent = s[i];
      }
    }
  }

  function renderFrequencyAll() {
    renderFrequency();
    renderVfo();
  }

  function renderStep() {
    for (let i = 0; i < digitEls.length; i++) {
      digitEls[i].classList.toggle('cur', digitSteps[i] === state.step);
    }
  }

  function renderVfo() {
    const active = state.vfo === 'A' || state.vfo === 'B' ? state.vfo : null;
    for (const [button, name] of [[el.vfoA, 'A'], [el.vfoB, 'B']]) {
      const isActive = active === name;
      const hz = active ? (isActive ? state.frequency : state.otherFrequency) : undefined;
      button.querySelector('.vfo-freq').textContent = isNum(hz) ? groupHz(hz) + ' MHz' : '—';
      button.querySelector('.vfo-tag').textContent = isActive ? 'EN SERVICE' : '';
      button.classList.toggle('active', isActive);
      button.setAttribute('aria-pressed', isActive ? 'true' : 'false');
    }
  }

  function renderSplit() { setOn(el.split, state.split === true); }

  function renderMode() {
    for (const b of modeButtons) setOn(b, b.dataset.mode === state.mode);
    el.data.classList.toggle('na', typeof state.mode === 'string' && DATA_MODES.indexOf(state.mode) < 0);
  }

  function renderData() { setOn(el.data, state.data === true); }
  function renderFilter() { for (const b of filterButtons) setOn(b, Number(b.dataset.filter) === state.filter); }
  function renderPreamp() { for (const b of preampButtons) setOn(b, Number(b.dataset.preamp) === state.preamp); }
  function renderAgc() { for (const b of agcButtons) setOn(b, Number(b.dataset.agc) === state.agc); }
  function renderAtt() { setOn(el.att, state.attenuator === true); }

  // ---------------------------------------------------------------- tuning
  function validStep(s) {
    return STEPS.indexOf(s) >= 0 ? s : 1000;
  }

  // Steps above 1 MHz do not exist on the radio: the 10 MHz digit moves ten 1 MHz steps.
  function tuneDigit(decade, k) {
    if (!k || !hasFreq()) return;
    if (decade > MAX_STEP) send({ type: 'tuneSteps', step: MAX_STEP, steps: k * Math.round(decade / MAX_STEP) });
    else send({ type: 'tuneSteps', step: decade, steps: k });
  }

  // A click or tap: upper half up, lower half down. A finger swipe: one step per 20 px.
  let drag = null;
  el.digits.addEventListener('pointerdown', (e) => {
    const d = e.target.closest('.digit');
    if (!d || !sockOpen) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    drag = {
      id: e.pointerId,
      el: d,
      step: Number(d.dataset.step),
      y0: e.clientY,
      y: e.clientY,
      acc: 0,
      swiped: false,
      touch: e.pointerType !== 'mouse',
    };
    try { d.setPointerCapture(e.pointerId); } catch (err) { /* not captured: moves stay on the digit */ }
  });
  el.digits.addEventListener('pointermove', (e) => {
    if (!drag || e.pointerId !== drag.id || !drag.touch) return;
    drag.acc += drag.y - e.clientY;
    drag.y = e.clientY;
    let k = 0;
    while (drag.acc >= 20) { k++; drag.acc -= 20; }
    while (drag.acc <= -20) { k--; drag.acc += 20; }
    if (k) {
      drag.swiped = true;
      tuneDigit(drag.step, k);
    }
  });
  el.digits.addEventListener('pointerup', (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    const d = drag;
    drag = null;
    if (d.swiped || (d.touch && Math.abs(e.clientY - d.y0) > 10)) return;
    const r = d.el.getBoundingClientRect();
    tuneDigit(d.step, d.y0 < r.top + r.height / 2 ? 1 : -1);
  });
  el.digits.addEventListener('pointercancel', (e) => {
    if (drag && e.pointerId === drag.id) drag = null;
  });

  // One step per wheel notch, whatever unit the browser reports in.
  let wheelAcc = 0;
  let wheelDigit = null;
  el.freq.addEventListener('wheel', (e) => {
    const d = e.target.closest && e.target.closest('.digit');
    if (!d) return;
    e.preventDefault();
    if (!sockOpen) return;
    if (d !== wheelDigit) { wheelDigit = d; wheelAcc = 0; }
    const dy = e.deltaY;
    const a = Math.abs(dy);
    let n;
    if (e.deltaMode === 1) n = a >= 1 ? Math.sign(dy) * Math.max(1, Math.round(a / 3)) : dy / 3;
    else if (e.deltaMode === 2) n = dy;
    else n = a >= 50 ? Math.sign(dy) * Math.max(1, Math.round(a / 120)) : dy / 100;
    wheelAcc += n;
    const k = Math.trunc(wheelAcc);
    if (!k) return;
    wheelAcc -= k;
    tuneDigit(Number(d.dataset.step), -k); // wheel away from you tunes up
  }, { passive: false });

  function typingInField() {
    const a = document.activeElement;
    if (!a) return false;
    if (a.isContentEditable) return true;
    const tag = a.tagName;
    if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
    if (tag === 'INPUT') return ['button', 'submit', 'reset', 'checkbox', 'radio', 'range'].indexOf(a.type) < 0;
    return false;
  }

  document.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || typingInField()) return;
    const step = validStep(state.step);
    let msg = null;
    switch (e.key) {
      case 'ArrowUp': msg = { type: 'tuneSteps', step, steps: 1 }; break;
      case 'ArrowDown': msg = { type: 'tuneSteps', step, steps: -1 }; break;
      case 'ArrowLeft':
        if (step < MAX_STEP) msg = { type: 'tuneSteps', step: step * 10, steps: 0 };
        break;
      case 'ArrowRight':
        if (step > 1) msg = { type: 'tuneSteps', step: step / 10, steps: 0 };
        break;
      default: return;
    }
    e.preventDefault();
    if (msg && sockOpen && (msg.steps === 0 || hasFreq())) send(msg);
  });

  // Typed frequency, in kHz by default. Two or more separators of one kind group a value in Hz,
  // as the readout shows it; a value under 30 is read as MHz (nothing below 30 kHz exists).
  function parseFrequency(raw) {
    const BAD = 'Valeur incomprise';
    let s = String(raw).replace(/[\s\u00a0\u202f]/g, '').toLowerCase();
    if (!s) return 'Entrez une fréquence';
    let unit = 0;
    const suffix = /^(.*?)(mhz|khz|hz)$/.exec(s);
    if (suffix) {
      s = suffix[1];
      unit = suffix[2] === 'mhz' ? 1e6 : suffix[2] === 'khz' ? 1e3 : 1;
    }
    if (!/^[0-9.,]+$/.test(s) || !/[0-9]/.test(s)) return BAD;
    const dots = s.split('.').length - 1;
    const commas = s.split(',').length - 1;
    let intPart;
    let frac = '';
    let grouped = false;
    if (dots >= 2 || commas >= 2) {
      if (dots >= 2 && commas >= 2) return BAD;
      const g = dots >= 2 ? '.' : ',';
      const parts = s.split(g === '.' ? ',' : '.');
      if (parts.length > 2) return BAD;
      if (!new RegExp('^\\d{1,3}(\\' + g + '\\d{3})+$').test(parts[0])) return BAD;
      intPart = parts[0].split(g).join('');
      if (parts.length === 2) {
        frac = parts[1];
        if (!/^\d+$/.test(frac)) return BAD;
      }
      grouped = true;
    } else if (dots === 1 && commas === 1) {
      // "7,074.5" or "7.074,5": the later one is the decimal mark.
      const thousands = s.indexOf('.') < s.indexOf(',') ? '.' : ',';
      const parts = s.split(thousands === '.' ? ',' : '.');
      if (!new RegExp('^\\d{1,3}\\' + thousands + '\\d{3}$').test(parts[0]) || !/^\d+$/.test(parts[1])) return BAD;
      intPart = parts[0].replace(thousands, '');
      frac = parts[1];
    } else {
      const parts = s.split(/[.,]/);
      intPart = parts[0];
      frac = parts[1] || '';
      if (!intPart && !frac) return BAD;
    }
    const v = Number((intPart || '0') + '.' + (frac || '0'));
    if (!Number.isFinite(v)) return BAD;
    if (!unit) unit = grouped ? 1 : v < 30 ? 1e6 : 1e3;
    const hz = Math.round(v * unit);
    if (hz < MIN_HZ || hz > MAX_HZ) return 'Hors plage (30 kHz à 74,8 MHz)';
    return hz;
  }

  el.freqForm.addEventListener('submit', (e) => {
    e.preventDefault();
    const r = parseFrequency(el.freqInput.value);
    if (typeof r === 'string') {
      el.freqMsg.textContent = r;
      return;
    }
    el.freqMsg.textContent = send({ type: 'tune', hz: r }) ? '' : 'Pas de liaison avec le programme';
  });
  el.freqInput.addEventListener('input', () => {
    if (el.freqMsg.textContent) el.freqMsg.textContent = '';
  });

  // ---------------------------------------------------------------- buttons
  let spaceAt = -1e9;
  // The space bar must never key the transmitter, even with the button focused.
  function blockSpace(e) {
    if (e.key === ' ' || e.code === 'Space') {
      e.preventDefault();
      spaceAt = performance.now();
    }
  }
  el.ptt.addEventListener('keydown', blockSpace);
  el.ptt.addEventListener('keyup', blockSpace);

  document.querySelector('main').addEventListener('click', (e) => {
    const b = e.target.closest('button');
    if (!b || b.disabled || b.type === 'submit') return;
    const ds = b.dataset;
    if (ds.mode) return void send({ type: 'mode', mode: ds.mode });
    if (ds.filter) return void send({ type: 'filter', filter: Number(ds.filter) });
    if (ds.preamp) return void send({ type: 'preamp', preamp: Number(ds.preamp) });
    if (ds.agc) return void send({ type: 'agc', agc: Number(ds.agc) });
    if (ds.vfo) {
      if (state.vfo !== ds.vfo) send({ type: 'vfo', vfo: ds.vfo });
      return;
    }
    switch (b.id) {
      case 'data': send({ type: 'data', on: state.data !== true }); break;
      case 'att': send({ type: 'attenuator', on: state.attenuator !== true }); break;
      case 'split': send({ type: 'split', on: state.split !== true }); break;
      case 'swap': send({ type: 'swap' }); break;
      case 'equalize': send({ type: 'equalize' }); break;
      case 'ptt':
        if (e.detail === 0 && performance.now() - spaceAt < 1000) return;
        send({ type: 'ptt', on: state.transmitting !== true });
        break;
      default: break;
    }
  });

  // ---------------------------------------------------------------- transmit
  function renderPtt() {
    const tx = state.transmitting === true;
    let text = 'RX ACTIF';
    if (tx) {
      text = 'TX ACTIF';
      if (isNum(state.countdown)) {
        const s = Math.max(0, Math.floor(state.countdown));
        text += ' ' + Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
      }
    }
    el.ptt.classList.toggle('tx', tx);
    el.ptt.setAttribute('aria-pressed', tx ? 'true' : 'false');
    if (el.ptt.textContent !== text) el.ptt.textContent = text;
  }

  function renderTx() {
    const tx = state.transmitting === true;
    el.metersRx.hidden = tx;
    el.metersTx.hidden = !tx;
    renderPtt();
  }

  // While this page holds the transmission the program wants to hear from it twice a second.
  let heartbeat = 0;
  function renderOwner() {
    const owner = state.txOwner;
    const text = OWNER_TEXT[owner] || '';
    if (el.txOwner.textContent !== text) el.txOwner.textContent = text;
    const mine = sockOpen && owner === 'this';
    if (mine && !heartbeat) heartbeat = setInterval(() => send({ type: 'heartbeat' }), 500);
    else if (!mine && heartbeat) {
      clearInterval(heartbeat);
      heartbeat = 0;
    }
  }

  function releaseIfMine() {
    if (state.txOwner === 'this') send({ type: 'ptt', on: false });
  }
  window.addEventListener('pagehide', releaseIfMine);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') releaseIfMine();
    syncScope();
  });

  // ---------------------------------------------------------------- meters
  // The radio's own calibration points between raw readings and what they mean.
  function interpolate(raw, points) {
    let i = 1;
    while (i < points.length - 1 && raw > points[i][0]) i++;
    const [x0, y0] = points[i - 1];
    const [x1, y1] = points[i];
    return y0 + (raw - x0) * (y1 - y0) / (x1 - x0);
  }

  const FORMAT = {
    sMeter: (raw) => {
      if (raw < 120) return 'S' + Math.round(raw * 9 / 120);
      const over = Math.floor((raw - 120) / 2);
      return over > 0 ? 'S9+' + over : 'S9';
    },
    po: (raw, fs) => {
      const w = interpolate(raw, [[0, 0], [143 * fs / 213, 50], [fs, 100]]);
      return Math.max(0, Math.round(w)) + ' W';
    },
    swr: (raw, fs) => {
      if (raw > fs) return '3.0+';
      const ratio = interpolate(raw, [[0, 1], [48 * fs / 120, 1.5], [80 * fs / 120, 2], [fs, 3]]);
      return ratio.toFixed(1);
    },
    alc: (raw, fs) => Math.round(raw / fs * 100) + ' %',
    comp: (raw, fs) => Math.round(raw / fs * 25) + ' dB',
  };

  const meters = Array.from(document.querySelectorAll('.meter')).map((m) => {
    const bar = m.querySelector('.bar');
    const segs = [];
    const frag = document.createDocumentFragment();
    for (let i = 0; i < SEGMENTS; i++) {
      const s = document.createElement('span');
      s.className = 'seg';
      frag.appendChild(s);
      segs.push(s);
    }
    bar.appendChild(frag);
    return { key: m.dataset.meter, segs, val: m.querySelector('.meter-val'), lit: -1, text: null };
  });

  // S-meter colours by where each segment sits: up to S9, to S9+20, beyond.
  function setupZones() {
    const fs = fullScale.sMeter;
    for (const m of meters) {
      if (m.key !== 'sMeter') continue;
      m.segs.forEach((s, i) => {
        const raw = (i + 0.5) * fs / SEGMENTS;
        s.classList.toggle('z1', raw < 120);
        s.classList.toggle('z2', raw >= 120 && raw < 160);
        s.classList.toggle('z3', raw >= 160);
      });
    }
  }

  function renderMeters() {
    for (const m of meters) {
      const fs = fullScale[m.key];
      const raw = isNum(state[m.key]) ? state[m.key] : 0;
      const n = Math.max(0, Math.min(SEGMENTS, Math.round(SEGMENTS * raw / fs)));
      if (n !== m.lit) {
        const from = m.lit < 0 ? 0 : Math.min(n, m.lit);
        const to = m.lit < 0 ? SEGMENTS : Math.max(n, m.lit);
        for (let i = from; i < to; i++) m.segs[i].classList.toggle('on', i < n);
        m.lit = n;
      }
      const text = FORMAT[m.key](raw, fs);
      if (text !== m.text) {
        m.val.textContent = text;
        m.text = text;
      }
    }
  }

  // ---------------------------------------------------------------- scope
  const ctx = el.scope.getContext('2d', { alpha: false });
  const TRACE_PART = 120 / 280;
  let dpr = window.devicePixelRatio || 1;
  let cssW = 0;
  let cssH = 0;
  let traceCss = 0;
  let fillGradient = null;

  // Waterfall history at sweep resolution, one row per sweep, scaled when drawn.
  let wf = document.createElement('canvas');
  let wctx = wf.getContext('2d');
  wf.width = 475;
  wf.height = 160;
  let pending = [];          // rows not yet in the waterfall: Uint8Array, or null when out of range
  let lastSweep = null;      // { low, high, oor, pts }
  let scopeLive = false;
  let scopeVisible = true;
  let scopeSent = null;
  let rafId = 0;
  let msgShown = null;

  // Colour map 0..160: dark blue, cyan, yellow, red.
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  function pack(r, g, b) {
    return littleEndian ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
  }
  const STOPS = [[0, 0, 0, 30], [0.35, 0, 200, 235], [0.7, 255, 230, 0], [1, 255, 0, 0]];
  const LUT = new Uint32Array(256);
  for (let v = 0; v < 256; v++) {
    const t = Math.min(v, 160) / 160;
    let i = 1;
    while (i < STOPS.length - 1 && t > STOPS[i][0]) i++;
    const a = STOPS[i - 1];
    const b = STOPS[i];
    const f = (t - a[0]) / (b[0] - a[0]);
    LUT[v] = pack(
      Math.round(a[1] + (b[1] - a[1]) * f),
      Math.round(a[2] + (b[2] - a[2]) * f),
      Math.round(a[3] + (b[3] - a[3]) * f));
  }
  const GAP = pack(8, 8, 12);

  function clearWaterfall() {
    wctx.fillStyle = '#00001e';
    wctx.fillRect(0, 0, wf.width, wf.height);
  }
  clearWaterfall();

  function resizeScope(w, h, fromDraw) {
    dpr = window.devicePixelRatio || 1;
    cssW = w;
    cssH = h;
    el.scope.width = Math.max(1, Math.round(w * dpr));
    el.scope.height = Math.max(1, Math.round(h * dpr));
    traceCss = Math.round(h * TRACE_PART);
    const rows = Math.max(1, Math.round(h - traceCss));
    if (rows !== wf.height) {
      // Keep the history that still fits.
      const old = wf;
      wf = document.createElement('canvas');
      wf.width = old.width;
      wf.height = rows;
      wctx = wf.getContext('2d');
      clearWaterfall();
      wctx.drawImage(old, 0, 0);
    }
    const th = Math.round(traceCss * dpr);
    fillGradient = ctx.createLinearGradient(0, 0, 0, th);
    fillGradient.addColorStop(0, 'rgba(79, 195, 247, 0.55)');
    fillGradient.addColorStop(1, 'rgba(79, 195, 247, 0.06)');
    if (lastSweep && !fromDraw) requestDraw();
  }

  if (window.ResizeObserver) {
    new ResizeObserver((entries) => {
      const r = entries[entries.length - 1].contentRect;
      if (r.width > 0 && r.height > 0) resizeScope(r.width, r.height);
    }).observe(el.scope);
  } else {
    const onResize = () => resizeScope(el.scope.clientWidth, el.scope.clientHeight);
    window.addEventListener('resize', onResize);
    onResize();
  }

  function onSweep(buf) {
    if (buf.byteLength < 10) return;
    const dv = new DataView(buf);
    if (dv.getUint8(0) !== 1) return;
    const oor = (dv.getUint8(1) & 1) !== 0;
    const low = dv.getInt32(2, true);
    const high = dv.getInt32(6, true);
    const pts = oor ? null : new Uint8Array(buf, 10);
    if (!oor && pts.length < 2) return;
    sweepCount++;
    lastSweep = { low, high, oor, pts };
    pending.push(pts);
    if (pending.length > wf.height) pending.splice(0, pending.length - wf.height);
    scopeLive = true;
    updateScopeMsg();
    requestDraw();
  }

  function requestDraw() {
    if (!rafId) rafId = requestAnimationFrame(drawScope);
  }

  function pushRows() {
    const k = pending.length;
    if (!k) return;
    let width = wf.width;
    for (let r = k - 1; r >= 0; r--) {
      if (pending[r]) { width = pending[r].length; break; }
    }
    if (width !== wf.width) {
      wf.width = width; // resizing clears the history: a new span anyway
      clearWaterfall();
    }
    const rows = Math.min(k, wf.height);
    if (rows < wf.height) wctx.drawImage(wf, 0, rows);
    const img = wctx.createImageData(width, rows);
    const px = new Uint32Array(img.data.buffer);
    for (let r = 0; r < rows; r++) {
      const row = pending[k - 1 - r]; // newest on top
      const base = r * width;
      if (!row) {
        px.fill(GAP, base, base + width);
      } else if (row.length === width) {
        for (let i = 0; i < width; i++) px[base + i] = LUT[row[i]];
      } else {
        const n = row.length;
        for (let i = 0; i < width; i++) px[base + i] = LUT[row[Math.floor(i * n / width)]];
      }
    }
    wctx.putImageData(img, 0, 0);
    pending = [];
  }

  function labelText(hz, span, unit) {
    const mhz = hz / 1e6;
    return mhz.toFixed(span >= 20000 ? 3 : 4) + (unit ? ' MHz' : '');
  }

  function drawScope() {
    rafId = 0;
    // A zoom changes the pixel ratio without resizing the element.
    if ((window.devicePixelRatio || 1) !== dpr && cssW > 0) resizeScope(cssW, cssH, true);
    pushRows();
    const W = el.scope.width;
    const H = el.scope.height;
    if (W < 2 || H < 2 || !lastSweep) return;
    const th = Math.round(traceCss * dpr);
    const px = Math.max(1, Math.round(dpr));

    // Trace background and a light grid.
    ctx.fillStyle = '#05070b';
    ctx.fillRect(0, 0, W, th);
    ctx.fillStyle = '#16202b';
    for (let v = 40; v < 160; v += 40) ctx.fillRect(0, Math.round(th - v * th / 160), W, px);
    for (let i = 1; i < 10; i++) ctx.fillRect(Math.round(i * W / 10), 0, px, th);

    const { low, high, oor, pts } = lastSweep;
    if (!oor && pts) {
      const n = pts.length;
      const sx = W / (n - 1);
      const sy = (th - 2 * px) / 160;
      ctx.beginPath();
      ctx.moveTo(0, th);
      for (let i = 0; i < n; i++) ctx.lineTo(i * sx, th - Math.min(pts[i], 160) * sy);
      ctx.lineTo(W, th);
      ctx.closePath();
      ctx.fillStyle = fillGradient;
      ctx.fill();
      ctx.beginPath();
      for (let i = 0; i < n; i++) {
        const y = th - Math.min(pts[i], 160) * sy;
        if (i) ctx.lineTo(i * sx, y);
        else ctx.moveTo(0, y);
      }
      ctx.lineWidth = px;
      ctx.lineJoin = 'round';
      ctx.strokeStyle = '#b3ecff';
      ctx.stroke();
    }

    ctx.imageSmoothingEnabled = true;
    ctx.drawImage(wf, 0, 0, wf.width, wf.height, 0, th, W, H - th);
    ctx.fillStyle = '#2e2e36';
    ctx.fillRect(0, th, W, px);

    const span = high - low;
    if (span > 0) {
      const f = state.frequency;
      if (isNum(f) && f >= low && f <= high) {
        ctx.fillStyle = 'rgba(255, 82, 82, 0.9)';
        ctx.fillRect(Math.min(W - px, Math.round((f - low) / span * W)), 0, px, H);
      }
      ctx.font = Math.round(11 * dpr) + 'px system-ui, sans-serif';
      ctx.textBaseline = 'top';
      ctx.fillStyle = '#a9bccf';
      const y = Math.round(3 * dpr);
      const m = Math.round(4 * dpr);
      ctx.textAlign = 'left';
      ctx.fillText(labelText(low, span, false), m, y);
      ctx.textAlign = 'center';
      ctx.fillText(labelText((low + high) / 2, span, true), W / 2, y);
      ctx.textAlign = 'right';
      ctx.fillText(labelText(high, span, false), W - m, y);
    }
    drawCount++;
  }

  function updateScopeMsg() {
    let text = '';
    if (!scopeLive) text = 'Spectre inactif';
    else if (lastSweep && lastSweep.oor) text = 'Hors plage';
    if (text === msgShown) return;
    msgShown = text;
    el.scopeMsg.textContent = text;
    el.scopeMsg.classList.toggle('full', !scopeLive);
  }

  function renderScopeFlag() {
    if (state.scope === false && scopeLive) {
      scopeLive = false;
      updateScopeMsg();
    }
  }

  // Sweeps only while someone can see them.
  function syncScope() {
    const want = scopeVisible && document.visibilityState === 'visible';
    if (!sockOpen || want === scopeSent) return;
    if (send({ type: 'scope', on: want })) scopeSent = want;
    if (!want && scopeLive) {
      scopeLive = false;
      updateScopeMsg();
    }
  }

  if (window.IntersectionObserver) {
    new IntersectionObserver((entries) => {
      scopeVisible = entries[entries.length - 1].isIntersecting;
      syncScope();
    }, { threshold: 0 }).observe(el.scopePanel);
  }

  el.scope.addEventListener('click', (e) => {
    if (!sockOpen || !lastSweep || lastSweep.oor) return;
    const { low, high } = lastSweep;
    if (high <= low) return;
    const r = el.scope.getBoundingClientRect();
    if (r.width <= 0) return;
    const x = Math.max(0, Math.min(r.width, e.clientX - r.left));
    const grid = isNum(state.step) && state.step >= 100 ? state.step : 10;
    const hz = Math.round((low + (x / r.width) * (high - low)) / grid) * grid;
    send({ type: 'tune', hz });
  });

  // ---------------------------------------------------------------- start
  buildDigits(8);
  setupZones();
  renderMeters();
  renderVfo();
  updateScopeMsg();
  setOnline(false);
  connect();
})();
