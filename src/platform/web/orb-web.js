// The browser side of the web backend (src/platform/web), as globalThis.orbWeb: the canvas painter's
// textures and drawing (CanvasPainter.cpp), the page's pointer, back key and visibility as events the
// program polls (Page.cpp), and sound through Web Audio (WebAudio.cpp).
globalThis.orbWeb = (() => {
  const EVENT = { DOWN: 0, MOVE: 1, UP: 2, BACK: 3, HIDDEN: 4, SHOWN: 5, CLOSING: 6 };
  const page = { canvas: null, events: [], pointerId: null };
  const css = (r, g, b, a) =>
    'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';

  // ---- the canvas painter: a texture is a canvas of its own; a tinted copy is made once per colour
  const textures = new Map();
  let nextId = 1;
  let main = null;
  let ctx = null;
  let layer = null;

  function newCanvas(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
    return canvas;
  }

  function remember(canvas) {
    const id = nextId++;
    textures.set(id, { canvas, tints: new Map() });
    return id;
  }

  function tinted(texture, r, g, b) {
    if (r >= 0.999 && g >= 0.999 && b >= 0.999) return texture.canvas;
    const key = (Math.round(r * 255) << 16) | (Math.round(g * 255) << 8) | Math.round(b * 255);
    let copy = texture.tints.get(key);
    if (copy) return copy;
    if (texture.tints.size > 32) texture.tints.clear();  // a fading colour makes many; keep a few
    const source = texture.canvas;
    copy = newCanvas(source.width, source.height);
    const c = copy.getContext('2d');
    c.drawImage(source, 0, 0);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = css(r, g, b, 1);
    c.fillRect(0, 0, copy.width, copy.height);
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(source, 0, 0);
    texture.tints.set(key, copy);
    return copy;
  }

  function wrapLines(c, text, width) {
    const lines = [];
    for (const paragraph of text.split('\n')) {
      if (width <= 0) {
        lines.push(paragraph);
        continue;
      }
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tried = line ? line + ' ' + word : word;
        if (line && c.measureText(tried).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = tried;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  const canvasApi = {
    upload(rgba, width, height) {
      const canvas = newCanvas(width, height);
      canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      return remember(canvas);
    },
    // White text in the browser's sans-serif font; the painter tints it.
    text(text, pixels, bold, wrapWidth) {
      const font = (bold ? 'bold ' : '') + pixels + 'px "DejaVu Sans", Verdana, sans-serif';
      const measure = newCanvas(1, 1).getContext('2d');
      measure.font = font;
      const lines = wrapLines(measure, text, wrapWidth);
      const lineHeight = Math.ceil(pixels * 1.18);
      const width = Math.ceil(Math.max(1, ...lines.map((line) => measure.measureText(line).width)));
      const canvas = newCanvas(width, lineHeight * lines.length);
      const c = canvas.getContext('2d');
      c.font = font;
      c.fillStyle = '#fff';
      c.textBaseline = 'middle';
      c.textAlign = wrapWidth > 0 || lines.length > 1 ? 'center' : 'left';
      const x = c.textAlign === 'center' ? width / 2 : 0;
      lines.forEach((line, i) => c.fillText(line, x, lineHeight * (i + 0.5)));
      return { id: remember(canvas), width: canvas.width, height: canvas.height };
    },
    release(id) {
      textures.delete(id);
    },
    draw(id, x, y, width, height, degrees, r, g, b, a, flipX, flipY) {
      const texture = textures.get(id);
      if (!texture) return;
      ctx.save();
      ctx.globalAlpha = Math.min(1, a);
      ctx.translate(x, y);
      if (degrees) ctx.rotate((-degrees * Math.PI) / 180);
      if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
      ctx.drawImage(tinted(texture, r, g, b), -width / 2, -height / 2, width, height);
      ctx.restore();
    },
    drawPart(id, sx, sy, sw, sh, x, y, width, height, r, g, b, a) {
      const texture = textures.get(id);
      if (!texture || sw <= 0 || sh <= 0) return;
      ctx.globalAlpha = Math.min(1, a);
      ctx.drawImage(tinted(texture, r, g, b), sx, sy, Math.max(1, sw), Math.max(1, sh), x, y, width, height);
      ctx.globalAlpha = 1;
    },
    fill(x, y, width, height, r, g, b, a) {
      ctx.fillStyle = css(r, g, b, Math.min(1, a));
      ctx.fillRect(x, y, width, height);
    },
    polygon(points, r, g, b, a) {
      if (points.length < 6) return;
      ctx.fillStyle = css(r, g, b, Math.min(1, a));
      ctx.beginPath();
      ctx.moveTo(points[0], points[1]);
      for (let i = 2; i < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
      ctx.closePath();
      ctx.fill();
    },
    clip(on, x, y, width, height) {
      ctx.restore();  // the clip of the one before, if any
      ctx.save();
      if (on) {
        ctx.beginPath();
        ctx.rect(x, y, width, height);
        ctx.clip();
      }
    },
    // The background layer: drawn into its own canvas when it changed (or the page's size did), then
    // copied whole onto the page. True when the caller draws it now.
    layer(redraw) {
      if (!layer || layer.width !== main.width || layer.height !== main.height) {
        layer = newCanvas(main.width, main.height);
        redraw = true;
      }
      if (!redraw) {
        ctx.drawImage(layer, 0, 0);
        return false;
      }
      ctx = layer.getContext('2d', { alpha: false });
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, layer.width, layer.height);
      return true;
    },
    layerDone() {
      ctx = main.getContext('2d', { alpha: false });
      ctx.drawImage(layer, 0, 0);
    },
    // The page's canvas in device pixels, [width, height].
    size() {
      return main ? [main.width, main.height] : [1, 1];
    },
  };

  // ---- the page: its canvas at the device's pixels, the first finger as the pointer, the back key
  function push(kind, event) {
    let x = 0;
    let y = 0;
    if (event) {
      const box = page.canvas.getBoundingClientRect();
      x = ((event.clientX - box.left) * page.canvas.width) / Math.max(1, box.width);
      y = ((event.clientY - box.top) * page.canvas.height) / Math.max(1, box.height);
    }
    page.events.push(kind, x, y);
  }

  const pageApi = {
    start(canvas) {
      page.canvas = canvas;
      main = canvas;
      ctx = canvas.getContext('2d', { alpha: false });
      ctx.save();
      canvas.addEventListener('pointerdown', (event) => {
        audioApi.unlock();
        if (page.pointerId !== null) return;  // a second finger is ignored
        page.pointerId = event.pointerId;
        canvas.setPointerCapture(event.pointerId);
        push(EVENT.DOWN, event);
        event.preventDefault();
      });
      canvas.addEventListener('pointermove', (event) => {
        if (event.pointerId === page.pointerId) push(EVENT.MOVE, event);
      });
      const up = (event) => {
        if (event.pointerId !== page.pointerId) return;
        page.pointerId = null;
        push(EVENT.UP, event);
      };
      canvas.addEventListener('pointerup', up);
      canvas.addEventListener('pointercancel', up);
      canvas.addEventListener('contextmenu', (event) => event.preventDefault());
      window.addEventListener('keydown', (event) => {
        audioApi.unlock();
        if (event.key === 'Escape') push(EVENT.BACK, null);
      });
      // The browser's back button is the back key: an entry of our own stays on top of the history.
      history.pushState({ orbchain: true }, '');
      window.addEventListener('popstate', () => {
        push(EVENT.BACK, null);
        history.pushState({ orbchain: true }, '');
      });
      document.addEventListener('visibilitychange', () => push(document.hidden ? EVENT.HIDDEN : EVENT.SHOWN, null));
      // Leaving: the program gets one more frame now, since the page will draw none after this.
      window.addEventListener('pagehide', () => {
        push(EVENT.HIDDEN, null);
        push(EVENT.CLOSING, null);
        const program = globalThis.Module;
        if (program && program._orbchain_leave) program._orbchain_leave();
      });
    },
    // Sizes the canvas to its box at the device pixel ratio; [width, height] in device pixels.
    fit() {
      const canvas = page.canvas;
      const ratio = window.devicePixelRatio || 1;
      const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        ctx = canvas.getContext('2d', { alpha: false });
        ctx.save();
      }
      return [width, height];
    },
    clear() {
      ctx.restore();
      ctx.save();
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, main.width, main.height);
    },
    pending() {
      return page.events;
    },
    // Waits for the canvas's drawing to be rasterized (reading a pixel needs it done): for a frame time
    // that counts the browser's drawing too.
    finish() {
      ctx.getImageData(0, 0, 1, 1);
    },
    take() {
      const events = page.events;
      page.events = [];
      return events;
    },
    fullscreen() {
      const element = document.documentElement;
      if (!document.fullscreenElement && element.requestFullscreen) element.requestFullscreen().catch(() => {});
    },
  };

  // ---- sound: the synthesized clips as buffers, started on the first touch as browsers require
  // What a source plays on and on, asked for before the first touch, starts with it.
  const audio = { context: null, clips: new Map(), playing: new Map(), before: new Map(), suspended: false };
  const audioApi = {
    unlock() {
      if (!audio.context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio.context = new Context();
        for (const [name, clip] of audio.clips) clip.buffer = audioApi.buffer(clip);
        for (const [source, asked] of audio.before) audioApi.play(source, asked.name, asked.volume, asked.loop);
        audio.before.clear();
      }
      if (audio.context.state === 'suspended' && !audio.suspended) audio.context.resume();
    },
    buffer(clip) {
      const buffer = audio.context.createBuffer(clip.channels, clip.frames, clip.rate);
      for (let channel = 0; channel < clip.channels; ++channel) {
        const data = buffer.getChannelData(channel);
        for (let i = 0; i < clip.frames; ++i) data[i] = clip.samples[i * clip.channels + channel] / 32768;
      }
      return buffer;
    },
    clip(name, samples, channels, rate) {
      const clip = { samples: new Int16Array(samples), channels, rate, frames: samples.length / channels, buffer: null };
      if (audio.context) clip.buffer = audioApi.buffer(clip);
      audio.clips.set(name, clip);
    },
    // `source` is the playing source's number (0 for none: a one-shot that no stop reaches).
    ready() {
      return audio.context !== null;
    },
    // How many sources play clips of their own now (one-shots aside).
    playing() {
      return audio.playing.size;
    },
    // The loudest of them, 0 to 1 (a fade-in ends at the source's volume).
    loudest() {
      let loudest = 0;
      for (const playing of audio.playing.values()) loudest = Math.max(loudest, playing.gain.gain.value);
      return loudest;
    },
    play(source, name, volume, loop) {
      if (!audio.context && source && loop) audio.before.set(source, { name, volume, loop });
      const clip = audio.clips.get(name);
      if (!audio.context || !clip || !clip.buffer) return;
      if (source) audioApi.stop(source);
      const node = audio.context.createBufferSource();
      node.buffer = clip.buffer;
      node.loop = loop;
      const gain = audio.context.createGain();
      gain.gain.value = volume;
      node.connect(gain).connect(audio.context.destination);
      node.start();
      if (source) {
        const playing = { node, gain };
        audio.playing.set(source, playing);
        node.onended = () => {
          if (audio.playing.get(source) === playing) audio.playing.delete(source);
        };
      }
    },
    stop(source) {
      audio.before.delete(source);
      const playing = audio.playing.get(source);
      if (playing) playing.node.stop();
      audio.playing.delete(source);
    },
    // A source fades or mutes without a request: its sound follows.
    volume(source, volume) {
      const playing = audio.playing.get(source);
      if (playing) playing.gain.gain.value = volume;
      const asked = audio.before.get(source);
      if (asked) asked.volume = volume;
    },
    pause(paused) {
      audio.suspended = paused;
      if (!audio.context) return;
      if (paused) audio.context.suspend();
      else audio.context.resume();
    },
  };

  // ---- what the program tells the page's watchers: kept in globalThis.orbchain, each also an event
  const reports = { firstFrameMs: null, line: null, record: null, bench: null, errors: [], closed: false };
  function report(kind, text) {
    if (kind === 'first-frame') reports.firstFrameMs = performance.now();
    else if (kind === 'line') reports.line = text;
    else if (kind === 'record') reports.record = text;
    else if (kind === 'bench') reports.bench = JSON.parse(text);
    else if (kind === 'closed') reports.closed = true;
    if (kind === 'error') {
      reports.errors.push(text);
      console.error('orbchain: ' + text);
    } else if (kind === 'line') {
      console.log(text);
    }
    window.dispatchEvent(new CustomEvent('orbchain', { detail: { kind, text } }));
  }
  // Where the program draws the board's balls, paths, cannon and labels (apps/orbchain-web/Probe.cpp).
  // Nothing is drawn before the first frame: the probe then sees an empty page.
  reports.probe = () =>
    reports.firstFrameMs === null
      ? { balls: [], paths: [], texts: [] }
      : JSON.parse(globalThis.Module.UTF8ToString(globalThis.Module._orbchain_probe()));
  globalThis.orbchain = reports;

  return { canvas: canvasApi, page: pageApi, audio: audioApi, report, EVENT };
})();
