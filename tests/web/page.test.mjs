// The browser build played as a phone player plays it: the system chromium at 844x390, touch,
// pixel ratio 3. The first-time flow to a level, a line drawn by touch (with a second finger
// put down meanwhile), the results; a reload keeps the progress; offline, the game still starts.
// A level made in the editor by touch is proven in the page, kept, listed on My levels and
// still there after a reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { findChromium, launch, serve, PHONE, ROOT } from "./browser.mjs";

const SHOTS = path.join(ROOT, "build", "web", "test-shots");
const SAVE = "/save/chalkdash/data.dat";
const LOG = "/save/chalkdash/analytics.log";

async function readFile(page, file) {
  return page.evaluate((name) => {
    try { return Array.from(Module.FS.readFile(name)); } catch (e) { return null; }
  }, file);
}

async function events(page) {
  const bytes = await readFile(page, LOG);
  if (!bytes) return [];
  return new TextDecoder().decode(Uint8Array.from(bytes)).split("\n").filter(Boolean).map((line) => JSON.parse(line));
}

async function waitFor(page, what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await check()) return;
    await page.waitForTimeout(250);
  }
  await page.screenshot({ path: path.join(SHOTS, "timeout.png") });
  assert.fail(`${what} within ${seconds} s (last screen: build/web/test-shots/timeout.png)`);
}

const SCREEN = { SPLASH: 0, TITLE: 1, LEVELSELECT: 2, ACTION: 3, TUTORIAL: 5, MYLEVELS: 6, EDITOR: 8 };
const LEVELS = "/save/chalkdash/levels";

// Taps the places in turn, each followed by its wait, until the screen is on show.
async function tapUntil(page, what, taps, screen, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (let i = 0; Date.now() < end; i++) {
    const shown = await page.evaluate(() => Module._chalkdash_shown_screen());
    if (shown === screen) return;
    if (shown !== -1) { // not while a screen change is under way
      const [x, y, wait] = taps[i % taps.length];
      await page.touchscreen.tap(x, y);
      await page.waitForTimeout(wait);
    } else {
      await page.waitForTimeout(200);
    }
  }
  await page.screenshot({ path: path.join(SHOTS, "timeout.png") });
  assert.fail(`${what} within ${seconds} s (last screen: build/web/test-shots/timeout.png)`);
}

async function startGame(page, url) {
  await page.goto(url);
  await page.waitForSelector("#cover.ready", { timeout: 30000 });
  await page.touchscreen.tap(422, 195); // the first tap starts the game (and its sound)
  await page.waitForFunction(() => window.chalkdashFirstFrame !== undefined, null, { timeout: 15000 });
}

// One finger down, moved in steps, lifted: the events a phone sends.
async function drag(cdp, points, extraFinger, beforeLift) {
  const touch = (x, y, id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [touch(...points[0], 0)] });
  for (let i = 1; i < points.length; i++) {
    const fingers = [touch(...points[i], 0)];
    if (extraFinger && i >= points.length / 3 && i < (2 * points.length) / 3) fingers.push(touch(...extraFinger, 1));
    const type = extraFinger && i === Math.ceil(points.length / 3) ? "touchStart" : "touchMove";
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: fingers });
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  if (beforeLift) await beforeLift();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

test("a phone plays the first-time flow to a level's results, keeps its progress and starts offline", async (t) => {
  mkdirSync(SHOTS, { recursive: true });
  const server = await serve();
  const browser = await launch(findChromium());
  t.after(async () => { await browser.close(); server.stop(); });
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));

  await startGame(page, server.url);
  // Crisp: the canvas has a pixel for every device pixel, and it fills the screen.
  const size = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
  assert.deepEqual(size, [844 * 3, 390 * 3, 844, 390]);
  await waitFor(page, "the fresh save file", async () => (await readFile(page, SAVE)) !== null, 10);
  const fresh = await readFile(page, SAVE);

  // Splash, the title's play button, the tutorial's pages and its way on, the first level and its
  // start: each tapped until its screen has come (a busy machine's frames are slow).
  await tapUntil(page, "the title", [[422, 195, 800]], SCREEN.TITLE);
  await tapUntil(page, "the tutorial", [[422, 215, 800]], SCREEN.TUTORIAL);
  await tapUntil(page, "the level select", [[675, 190, 700], [803, 342, 700]], SCREEN.LEVELSELECT);
  await tapUntil(page, "the first level", [[114, 211, 1200], [612, 316, 1500]], SCREEN.ACTION);
  await waitFor(page, "the level to start", async () => (await events(page)).some((e) => e.event === "level_start"), 15);
  await page.screenshot({ path: path.join(SHOTS, "level.png") });

  // A line under the runners' way, drawn with one finger while a second one rests on the screen.
  const cdp = await context.newCDPSession(page);
  const line = Array.from({ length: 24 }, (_, i) => [250 + i * 12, 280 - i * 2]);
  await drag(cdp, line, [700, 120], () => page.screenshot({ path: path.join(SHOTS, "line.png") }));

  await waitFor(page, "the results", async () => (await events(page)).some((e) => e.event === "level_complete"), 90);
  // The results' saves reach IndexedDB: the storage has been idle for a moment.
  await page.waitForTimeout(500);
  await waitFor(page, "the saves to be stored", () =>
    page.evaluate(() => !Module.chalkdashStorage.busy && Module.chalkdashStorage.waiting.length === 0), 20);
  await page.screenshot({ path: path.join(SHOTS, "results.png") });
  const played = await readFile(page, SAVE);
  assert.notDeepEqual(played, fresh, "the results changed the save file");

  await page.reload();
  await page.waitForSelector("#cover.ready", { timeout: 30000 });
  assert.deepEqual(await readFile(page, SAVE), played, "the save file came back after a reload");
  const kept = await events(page);
  assert.ok(kept.some((e) => e.event === "level_complete"), "the event log came back after a reload");

  await context.setOffline(true);
  await page.reload();
  await startGame(page, server.url);
  await page.screenshot({ path: path.join(SHOTS, "offline.png") });
  assert.deepEqual(await readFile(page, SAVE), played, "offline, the progress is there too");
  assert.deepEqual(errors, []);
});

async function levelFiles(page) {
  return page.evaluate((dir) => {
    try { return Module.FS.readdir(dir).filter((name) => name.endsWith(".xml")); } catch (e) { return []; }
  }, LEVELS);
}

async function storageIdle(page) {
  await waitFor(page, "the saves to be stored", () =>
    page.evaluate(() => !Module.chalkdashStorage.busy && Module.chalkdashStorage.waiting.length === 0), 20);
}

test("a level made in the editor by touch is proven, kept, listed on My levels and kept across a reload", async (t) => {
  mkdirSync(SHOTS, { recursive: true });
  const server = await serve();
  const browser = await launch(findChromium());
  t.after(async () => { await browser.close(); server.stop(); });
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));

  await startGame(page, server.url);
  // The title (its first tap, on the logo, starts it), then its pencil: the editor.
  await tapUntil(page, "the title", [[422, 100, 800]], SCREEN.TITLE);
  await page.waitForTimeout(800);
  await tapUntil(page, "the editor", [[39, 47, 1000]], SCREEN.EDITOR);
  await page.waitForTimeout(500);
  // A new level has its start and goal; the pod piece is chosen: three pods along the floor.
  for (const x of [300, 400, 500]) {
    await page.touchscreen.tap(x, 280);
    await page.waitForTimeout(300);
  }
  assert.deepEqual(await levelFiles(page), [], "nothing is kept before Save");
  await page.touchscreen.tap(805, 267); // Save: the automatic player plays it here, in the page
  await waitFor(page, "the proven level to be kept", async () => (await levelFiles(page)).length > 0, 60);
  await page.screenshot({ path: path.join(SHOTS, "editor-kept.png") });
  assert.deepEqual(await levelFiles(page), ["my-level-1.xml"]);
  const text = new TextDecoder().decode(Uint8Array.from(await readFile(page, `${LEVELS}/my-level-1.xml`)));
  assert.equal((text.match(/pod/gi) || []).length >= 3, true, "the kept file has the three pods");

  await tapUntil(page, "My levels", [[39, 108, 1000]], SCREEN.MYLEVELS);
  await page.screenshot({ path: path.join(SHOTS, "my-levels.png") });
  await page.waitForTimeout(500);
  await storageIdle(page);

  await page.reload();
  await startGame(page, server.url);
  assert.deepEqual(await levelFiles(page), ["my-level-1.xml"], "the level came back after a reload");
  assert.equal(new TextDecoder().decode(Uint8Array.from(await readFile(page, `${LEVELS}/my-level-1.xml`))), text);
  await tapUntil(page, "the title", [[422, 100, 800]], SCREEN.TITLE);
  await page.waitForTimeout(800);
  await tapUntil(page, "the editor", [[39, 47, 1000]], SCREEN.EDITOR);
  await tapUntil(page, "My levels", [[39, 108, 1000]], SCREEN.MYLEVELS);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(SHOTS, "my-levels-reloaded.png") });
  assert.deepEqual(errors, []);
});
