// The browser build's pictures and figures: screenshots at two phones' sizes (360x640, and 412x915 at
// device pixel ratio 2.625) of the first scene, a match, the pause dialog and the map; the page's files
// raw and gzipped; the time from navigation to the first drawn frame; a full board's frame time.
// Usage: node tests/web/figures.mjs [SHOTS_FOLDER]   (default /tmp/shots; after the web build)
import { mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, phonePage, serve } from './browser.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const PAGE = join(ROOT, 'build-web', 'bin', 'web');
const shots = process.argv[2] || '/tmp/shots';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
mkdirSync(shots, { recursive: true });

async function until(page, read, done, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(read);
    if (done(value) || Date.now() > end) return value;
    await sleep(100);
  }
}
const firstFrame = () => globalThis.orbchain?.firstFrameMs ?? null;
const probe = () => globalThis.orbchain.probe();

async function tapCaption(page, caption, ratio) {
  const { texts } = await until(page, probe, (p) => p.texts.some((t) => t.text === caption), 5000);
  const label = texts.find((t) => t.text === caption);
  if (label) await page.touchscreen.tap(label.at[0] / ratio, label.at[1] / ratio);
}

const server = await serve(PAGE);
const browser = await launch();
try {
  console.log('files of the page (raw, gzip -9):');
  for (const name of readdirSync(PAGE).sort()) {
    const bytes = readFileSync(join(PAGE, name));
    console.log(`  ${name}: ${statSync(join(PAGE, name)).size} B, ${gzipSync(bytes, { level: 9 }).length} B gzipped`);
  }
  for (const [width, height, ratio] of [[360, 640, 1], [412, 915, 2.625]]) {
    const size = `${width}x${height}`;
    const context = await browser.createBrowserContext();  // a first visit: the first scene's tutorial
    const page = await phonePage(context, width, height, ratio);
    await page.goto(server.url);
    const first = await until(page, firstFrame, (ms) => ms !== null, 15000);
    console.log(`${size}@${ratio}: first frame drawn ${first.toFixed(0)} ms after navigation`);
    await sleep(2500);
    await page.screenshot({ path: join(shots, `web-first-scene-${size}.png`) });
    await tapCaption(page, 'Close', ratio);
    await sleep(800);
    await tapCaption(page, 'Levels', ratio);
    await sleep(2500);
    await page.screenshot({ path: join(shots, `web-map-${size}.png`) });

    await page.goto(server.url + '?level=5&seed=7&bot=none&fast');
    await until(page, probe, (p) => p.balls.length >= 30, 30000);
    await page.screenshot({ path: join(shots, `web-match-${size}.png`) });
    await page.goto(server.url + '?level=5&seed=7&bot=none&fast&press-back-at=300');
    await until(page, () => globalThis.orbchain?.probe().texts.some((t) => /pause/i.test(t.text)), (v) => v, 20000);
    await sleep(1200);
    await page.screenshot({ path: join(shots, `web-pause-${size}.png`) });
    if (page.faults.length) console.log(`  console errors: ${page.faults.join('; ')}`);
    await context.close();
  }
  // A full board: level 5 after 900 frames (the chains rolled in, nobody shooting), then 600 frames.
  const page = await phonePage(browser, 412, 915, 2.625);
  await page.goto(server.url + '?level=5&seed=7&bot=none&frames=900&bench-frames=600');
  const bench = await until(page, () => globalThis.orbchain?.bench ?? null, (b) => b !== null, 120000);
  console.log(`full-board frame at 412x915@2.625 (simulation and drawing): ${JSON.stringify(bench)}`);
  console.log(`screenshots in ${shots}`);
} finally {
  await browser.close();
  server.close();
}
