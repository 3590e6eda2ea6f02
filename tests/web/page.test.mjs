// The browser build in a real browser (Debian's chromium, headless): the first scene, the board's
// pixels in a match, taps that fire and swap, a match played in the page replayed natively to the same
// line, progress and settings kept across a reload, and no console error anywhere.
// Run: node --test tests/web/   (after the default and the web builds)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phonePage, serve } from './browser.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const PAGE = join(ROOT, 'build-web', 'bin', 'web');
const NATIVE_SIM = join(ROOT, 'build', 'bin', 'orbchain-sim');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
let browser;
before(async () => {
  assert.ok(existsSync(join(PAGE, 'orbchain.wasm')), `${PAGE} has no page: cmake --build --preset web`);
  server = await serve(PAGE);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Polls `read` in the page until `done` holds for what it returns, or fails after `ms`.
async function waitFor(page, read, done, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(read);
    if (done(value)) return value;
    if (Date.now() > end) assert.fail(`${what}: still ${JSON.stringify(value)?.slice(0, 300)} after ${ms} ms`);
    await sleep(100);
  }
}

const probe = () => globalThis.orbchain.probe();

async function open(page, query = '') {
  await page.goto(server.url + query);
  await waitFor(page, () => globalThis.orbchain?.firstFrameMs ?? null, (ms) => ms !== null, 15000, 'the first frame');
}

// Taps a label of the interface by its caption (canvas pixels to CSS pixels at the page's ratio).
async function tapCaption(page, caption, ratio = 1) {
  const { texts } = await waitFor(page, probe, (p) => p.texts.some((t) => t.text === caption), 5000, caption);
  const label = texts.find((t) => t.text === caption);
  await page.touchscreen.tap(label.at[0] / ratio, label.at[1] / ratio);
}

describe('the page', () => {
  test('draws the first scene, its menu and tutorial, goes full screen on request, with no console error', async () => {
    const page = await phonePage(browser);
    await open(page);
    const { texts } = await waitFor(page, probe, (p) => p.texts.some((t) => t.text === 'Play'), 5000, 'the menu');
    assert.ok(texts.some((t) => t.text === 'orbchain'));
    const lit = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let drawn = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++drawn;
      return drawn / (pixels.length / 4);
    });
    assert.ok(lit > 0.05, `only ${lit} of the canvas is drawn`);
    // The full screen on request, and its button gone there.
    await page.tap('#fullscreen');
    await waitFor(page, () => !!document.fullscreenElement, (full) => full, 5000, 'the full screen');
    assert.equal(await page.$eval('#fullscreen', (button) => getComputedStyle(button).display), 'none');
    assert.deepEqual(page.faults, []);
    await page.close();
  });

  test('starts its sound on the first touch: the menu music then plays at its volume', async () => {
    const page = await phonePage(browser);
    await open(page);
    await sleep(1000);
    const audio = () => [globalThis.orbWeb.audio.ready(), globalThis.orbWeb.audio.playing()];
    assert.deepEqual(await page.evaluate(audio), [false, 0]);
    const { texts } = await page.evaluate(probe);
    const title = texts.find((t) => t.text === 'orbchain');
    await page.touchscreen.tap(title.at[0], title.at[1]);  // a touch on no button
    await waitFor(page, () => globalThis.orbWeb.audio.loudest(), (loudest) => loudest > 0.5, 5000, 'the music');
    assert.deepEqual(page.faults, []);
    await page.close();
  });

  test('refuses a bad option from the address, saying which', async () => {
    const page = await phonePage(browser);
    for (const [query, said] of [['?level=0', /level/], ['?nonsense', /nonsense/], ['?store=x.db', /store/]]) {
      await page.goto(server.url + query);
      const errors = await waitFor(page, () => globalThis.orbchain?.errors ?? [], (e) => e.length > 0, 10000, query);
      assert.match(errors[0], said);
      assert.match(await page.$eval('#fault', (fault) => fault.textContent), said);
    }
    await page.close();
  });
});

describe('a match in the page (level 5, seed 7, played by touch)', () => {
  let page;
  before(async () => {
    page = await phonePage(browser, 412, 915, 2.625);
    await open(page, '?level=5&seed=7&bot=none&fast');
  });
  after(async () => page?.close());

  // The desktop window's checks, on the canvas at a phone's size and pixel ratio.
  test('shows the grooves, the chains in at least four of their colours, and the cannon', async () => {
    await waitFor(page, probe, (p) => p.balls.length >= 25, 30000, 'the chains rolling in');
    const seen = await page.evaluate(() => {
      const p = globalThis.orbchain.probe();
      // Read in the same task as the probe: no frame is drawn between the two.
      const canvas = document.getElementById('canvas');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const mean = (x, y, outer, inner = 0) => {
        const sum = [0, 0, 0];
        let n = 0;
        for (let dy = -Math.ceil(outer); dy <= outer; ++dy)
          for (let dx = -Math.ceil(outer); dx <= outer; ++dx) {
            const d = Math.hypot(dx, dy);
            const px = Math.round(x + dx);
            const py = Math.round(y + dy);
            if (d > outer || d < inner || px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
            const i = (py * canvas.width + px) * 4;
            for (let c = 0; c < 3; ++c) sum[c] += pixels[i + c] / 255;
            ++n;
          }
        return sum.map((v) => v / Math.max(1, n));
      };
      const palette = [[0.91, 0.27, 0.24], [0.96, 0.77, 0.26], [0.25, 0.73, 0.31], [0.23, 0.48, 0.94], [0.64, 0.36, 0.86]];
      const chroma = (c) => { const s = c[0] + c[1] + c[2] + 1e-4; return [c[0] / s, c[1] / s]; };
      const nearest = (c) => {
        let best = -1, bestDistance = 1e9;
        palette.forEach((colour, i) => {
          const a = chroma(c), b = chroma(colour);
          const d = Math.hypot(a[0] - b[0], a[1] - b[1]);
          if (d < bestDistance) { bestDistance = d; best = i; }
        });
        return best;
      };
      const luminance = (c) => 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
      const r = p.ballRadius;
      // Away from the bars of the interface at the top and the bottom, and from the canvas's edges.
      const inside = (x, y) => x > r && x < canvas.width - r && y > canvas.height * 0.08 && y < canvas.height * 0.88;
      let balls = 0, matching = 0;
      const colours = new Set();
      for (const ball of p.balls) {
        if (!inside(ball.x, ball.y)) continue;
        ++balls;
        const colour = nearest(mean(ball.x, ball.y, r * 0.8, r * 0.55));
        if (colour === ball.type) { ++matching; colours.add(colour); }
      }
      // The groove is darker than the field beside it, where no ball covers it.
      let samples = 0, darker = 0;
      for (const path of p.paths)
        for (let i = 1; i + 12 < path.length; i += 7) {
          const [x, y] = path[i];
          if (!inside(x, y) || p.balls.some((b) => Math.hypot(b.x - x, b.y - y) < r * 2.5)) continue;
          const ax = path[i + 1][0] - path[i - 1][0], ay = path[i + 1][1] - path[i - 1][1];
          const length = Math.hypot(ax, ay);
          if (length <= 0) continue;
          const sx = (-ay / length) * r * 2.2, sy = (ax / length) * r * 2.2;
          const groove = luminance(mean(x, y, 2));
          const beside = Math.min(luminance(mean(x + sx, y + sy, 2)), luminance(mean(x - sx, y - sy, 2)));
          ++samples;
          if (groove < beside - 0.01) ++darker;
        }
      const turret = mean(p.cannon[0], p.cannon[1], r * 1.2);
      const around = mean(p.cannon[0], p.cannon[1], r * 4.5, r * 3.5);
      const cannonContrast = Math.abs(luminance(turret) - luminance(around)) + Math.abs(turret[0] - around[0]) +
                             Math.abs(turret[2] - around[2]);
      return { balls, matching, colours: colours.size, samples, darker, cannonContrast };
    });
    assert.ok(seen.balls >= 12, JSON.stringify(seen));
    assert.ok(seen.matching >= (seen.balls * 8) / 10, `${seen.matching} of ${seen.balls} balls show their colour`);
    assert.ok(seen.colours >= 4, JSON.stringify(seen));
    assert.ok(seen.samples > 5 && seen.darker >= (seen.samples * 7) / 10, `grooves: ${JSON.stringify(seen)}`);
    assert.ok(seen.cannonContrast > 0.08, JSON.stringify(seen));
  });

  test('a tap on the board fires, a tap on the cannon swaps the two loaded balls', async () => {
    const ratio = 2.625;
    const start = await page.evaluate(probe);
    // Above the cannon, on the field.
    await page.touchscreen.tap(start.cannon[0] / ratio, (start.cannon[1] - start.ballRadius * 8) / ratio);
    const fired = await waitFor(page, probe, (p) => p.shots > start.shots, 5000, 'the shot');
    // Two different colours loaded are needed to see a swap; shoot until there are.
    let loaded = await waitFor(page, probe, (p) => p.loaded.every((type) => type >= 0), 5000, 'the reload');
    for (let tries = 0; loaded.loaded[0] === loaded.loaded[1] && tries < 10; ++tries) {
      const shots = loaded.shots;
      await page.touchscreen.tap(start.cannon[0] / ratio, (start.cannon[1] - start.ballRadius * 8) / ratio);
      await waitFor(page, probe, (p) => p.shots > shots, 5000, 'another shot');
      loaded = await waitFor(page, probe, (p) => p.loaded.every((type) => type >= 0), 5000, 'the reload');
      await sleep(400);
    }
    assert.notEqual(loaded.loaded[0], loaded.loaded[1], 'the cannon kept loading one colour');
    await sleep(300);
    await page.touchscreen.tap(loaded.cannon[0] / ratio, loaded.cannon[1] / ratio);
    const swapped = await waitFor(page, probe, (p) => p.loaded[0] === loaded.loaded[1], 5000, 'the swap');
    assert.deepEqual(swapped.loaded, [loaded.loaded[1], loaded.loaded[0]]);
    assert.equal(swapped.shots, loaded.shots, 'the tap on the cannon fired');
    assert.ok(fired.shots >= 1);
  });

  test('a second finger is ignored: the cannon keeps aiming at the first', async () => {
    const ratio = 2.625;
    const { cannon, ballRadius } = await page.evaluate(probe);
    const above = (cannon[1] - ballRadius * 6) / ratio;
    const left = { x: (cannon[0] - ballRadius * 5) / ratio, y: above, id: 1 };
    const right = { x: (cannon[0] + ballRadius * 5) / ratio, y: above, id: 2 };
    const touch = await page.createCDPSession();
    const send = (type, touchPoints) => touch.send('Input.dispatchTouchEvent', { type, touchPoints });
    await send('touchStart', [left]);
    await waitFor(page, probe, (p) => p.aim[0] < -0.3, 5000, 'aiming left at the first finger');
    await send('touchStart', [left, right]);
    await sleep(500);
    assert.ok((await page.evaluate(probe)).aim[0] < -0.3, 'the second finger turned the cannon');
    await send('touchEnd', [right]);
    await send('touchEnd', [left]);
    await touch.detach();
  });

  test('Escape, the browser back button and hiding the page each open the pause dialog', async () => {
    const paused = (p) => p.texts.some((t) => t.text === 'Paused');
    const visibility = (hidden) =>
      page.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    const hide = async () => {
      await visibility(true);
      await sleep(300);
      await visibility(false);
    };
    for (const press of [() => page.keyboard.press('Escape'), () => page.evaluate(() => history.back()), hide]) {
      await press();
      await waitFor(page, probe, paused, 5000, 'the pause dialog');
      await sleep(600);  // the dialog's opening
      await tapCaption(page, 'Continue', 2.625);
      await waitFor(page, probe, (p) => !paused(p), 5000, 'the match going on');
    }
  });

  test('ends where it stands when the page is left, and its record replays natively to the same line', async () => {
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
    const { line, record } = await waitFor(page, () => globalThis.orbchain, (r) => r.line !== null, 5000, 'the line');
    const folder = mkdtempSync(join(tmpdir(), 'orbchain-web-'));
    try {
      writeFileSync(join(folder, 'match.rec'), record);
      const native = execFileSync(NATIVE_SIM, ['--replay', join(folder, 'match.rec')], { encoding: 'utf8' }).trim();
      assert.equal(native, line);
      assert.match(line, /"shots":[1-9]/);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    assert.deepEqual(page.faults, []);
  });
});

describe('the store in the browser', () => {
  test('keeps the local platform\'s ledger: its screen shows a score the browser kept', async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    const line = '{"gameParams":{"boosters":"4","maxLevel":"1","minLevel":"1"},"matchId":"local-0000000000000003",' +
                 '"score":54880,"seed":3,"time":"2027-01-03T05:07:33Z"}\n';
    await page.evaluateOnNewDocument((line) => {
      if (!localStorage.getItem('orbchain/ledger')) localStorage.setItem('orbchain/ledger', line);
    }, line);
    await open(page, '?platform');
    await waitFor(page, probe, (p) => p.texts.some((t) => t.text.includes('54880')), 5000, 'the kept score');
    await page.reload();  // leaving saves the ledger back as it was read
    await waitFor(page, probe, (p) => p.texts.some((t) => t.text.includes('54880')), 5000, 'the score again');
    assert.equal(await page.evaluate(() => localStorage.getItem('orbchain/ledger')), line);
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  test('refuses a stored text that is not a store, naming it, and leaves it as it was', async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    // Planted before the page's own scripts run.
    await page.evaluateOnNewDocument(() => localStorage.setItem('orbchain/prefs', 'someone else\'s text\n'));
    await page.goto(server.url);
    const errors = await waitFor(page, () => globalThis.orbchain?.errors ?? [], (e) => e.length > 0, 10000, 'an error');
    assert.match(errors[0], /localStorage "orbchain\/prefs".*not an orbchain store/);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
    assert.equal(await page.evaluate(() => localStorage.getItem('orbchain/prefs')), "someone else's text\n");
    await context.close();
  });

  test('keeps progress and settings across a reload', async () => {
    // A context of its own: the storage the other tests' pages left does not count.
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await open(page);
    await tapCaption(page, 'Close');  // the first tutorial, seen once
    await waitFor(page, probe, (p) => !p.texts.some((t) => t.text === 'Aim'), 5000, 'the tutorial closing');
    await tapCaption(page, 'Settings');
    // The music's switch: green when on, grey when off, right of its caption.
    const switchColour = async () => {
      const { texts } = await waitFor(page, probe, (p) => p.texts.some((t) => t.text === 'Music'), 5000, 'Music');
      const music = texts.find((t) => t.text === 'Music');
      return page.evaluate((x, y) => {
        const canvas = document.getElementById('canvas');
        const [r, g, b] = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
        return g > r + 40 && g > b + 40 ? 'on' : 'off';
      }, Math.round(music.at[0] + 60), Math.round(music.at[1]));
    };
    await sleep(800);  // the dialog's opening
    assert.equal(await switchColour(), 'on');
    await tapCaption(page, 'Music');
    await sleep(800);
    assert.equal(await switchColour(), 'off');

    await page.reload();
    await waitFor(page, () => globalThis.orbchain?.firstFrameMs ?? null, (ms) => ms !== null, 15000, 'the reload');
    await sleep(1500);
    const { texts } = await page.evaluate(probe);
    assert.ok(!texts.some((t) => t.text === 'Aim'), 'the first tutorial came back after the reload');
    await tapCaption(page, 'Settings');
    await sleep(800);
    assert.equal(await switchColour(), 'off');
    const stored = await page.evaluate(() => localStorage.getItem('orbchain/prefs'));
    assert.match(stored, /^orbchain-store 1\n/);
    assert.deepEqual(page.faults, []);
    await context.close();
  });
});
