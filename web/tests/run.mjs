// The browser tests of the web build: the page served from 127.0.0.1 and played in headless Chromium
// (Debian's, driven by puppeteer-core) by touch and by mouse, checked through the page's state dump.
// Usage: node run.mjs WEB_DIR [SHOTS_DIR]. Set CHROMIUM to use another browser binary.
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";

import { Game, launchBrowser } from "./game.mjs";

const webDir = resolve(process.argv[2] ?? "build/web");
const shots = resolve(process.argv[3] ?? join(webDir, "..", "web-tests"));
mkdirSync(shots, { recursive: true });

function serve() {
  const server = spawn(process.execPath, [new URL("../../tools/web/serve.mjs", import.meta.url).pathname, webDir, "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, failed) => {
    server.on("exit", (code) => failed(new Error("the page's server ended (" + code + ")")));
    server.stdout.on("data", (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) done({ url: m[0], stop: () => server.kill() });
    });
  });
}

const tablet = { width: 1280, height: 800, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const desktop = { width: 1600, height: 900, hasTouch: false, isMobile: false, deviceScaleFactor: 1 };

Game.failedShot = join(shots, "failed.png");
const tests = [];
const only = process.env.HOTEL_WEB_TEST;
const test = (name, body) => tests.push({ name, body });

// From the menu into the hotel by touch: the door, the way in, the cafe, the grid, a guest onto the sofa.
test("a tablet plays by touch from the menu to a guest on the cafe's sofa", async ({ browser, url }) => {
  const game = await Game.open(browser, url, tablet);
  await game.enterHotel();
  await game.pressUntil("upStairsButton", (d) => game.active(d, "Hotel/panel2"));
  await game.pressUntil("characterButton", (d) => game.field(d, "restaurant", "gridOpen") === true);
  await game.dragTo("boy1", "sofa");
  await game.screenshot(join(shots, "tablet-grid.png"));
  const d = await game.settle(1.5);
  const boy = game.object(d, "boy1");
  game.expect(boy.parent.endsWith("/sofa"), "the guest sits on the sofa (parent " + boy.parent + ")");
  await game.screenshot(join(shots, "tablet-cafe.png"));
  const sitting = d.objects.find((o) => o.parent === boy.path && o.index === 1);
  game.expect(sitting && sitting.active, "the guest shows its sitting figure");
  // On the seat, not sunk below it in front of the sofa where the finger let go: the seat's top is 0.14
  // units above the sofa's middle and the boy's body reaches 1.67 units below his middle.
  const sofa = game.object(d, boy.parent);
  const above = boy.worldPosition.y - sofa.worldPosition.y;
  game.expect(Math.abs(above - 1.81) < 0.15, `the guest sits on the seat (${above.toFixed(2)} units above the sofa's middle)`);
  // And so on the screen: his middle 1.81 units (130 reference pixels) above the sofa picture's middle.
  const [onScreen, seat, scale] = [await game.pointOf("boy1"), await game.pointOf("sofa"), await game.scale()];
  const drawnAbove = (seat.y - onScreen.y) / scale;
  game.expect(Math.abs(drawnAbove - 130) < 12 && Math.abs(onScreen.x - seat.x) / scale < 40,
    `the guest is drawn on the seat (${drawnAbove.toFixed(0)} px above the sofa's middle)`);
  game.expect(d.sounds.length > 0, "the game played sounds");
  await game.close();
});

// The desktop: mouse clicks, Escape as the back key, the quit answer and a store link.
test("a desktop plays by mouse; Escape asks to quit, and the answer shows the menu again", async ({ browser, url }) => {
  const game = await Game.open(browser, url, desktop);
  await game.answerConsent();
  await game.waitFor((d) => game.reachable(d, "playButton"), "the menu at rest");
  await game.page.keyboard.press("Escape");
  await game.waitFor((d) => game.active(d, "QuitGame"), "the quit question after Escape");
  await game.pressUntil("yesButton", (d) => !game.active(d, "QuitGame"));
  let d = await game.dump();
  game.expect(d.scene === "main" && d.quit === false, "the page stays on the menu after the quit answer");
  const opened = new Promise((done) => browser.once("targetcreated", done));
  await game.tap(await game.pointOf("rateUsButton"));
  await game.answerGate();
  const tab = await Promise.race([opened, new Promise((done) => setTimeout(() => done(null), 5000))]);
  game.expect(tab !== null && tab.url().includes("/store/apps/details"), "the store link opens in a new tab");
  // The game's tab in front again: a tab behind another gets no display frames.
  await (await tab.page())?.close();
  await game.page.bringToFront();
  await game.pressUntil("playButton", (s) => s.scene === "outdoorScene");
  await game.screenshot(join(shots, "desktop-street.png"));

  // A hidden tab stands still, and goes on once shown.
  const hide = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await hide(true);
  const before = (await game.settle(0.3)).time;
  const still = (await game.settle(1.0)).time;
  game.expect(still === before, `game time stands still in a hidden tab (${before} then ${still})`);
  await hide(false);
  const after = (await game.settle(1.0)).time;
  game.expect(after > still, "game time goes on once the tab is shown");
  game.expect(after - still < 1.5, "the hidden time is not made up at once");
  await game.close();
});

// A padlock opened with its video stays open after a reload; then, with the server gone, the page opens
// again from its service worker.
test("an opened padlock stays open after a reload, and the page opens offline", async ({ browser, url, server }) => {
  const game = await Game.open(browser, url, tablet);
  await game.enterHotel();
  await game.pressUntil("poolButton", (d) => game.active(d, "Hotel/panel8"));
  await game.closeFullScreenAd();
  // A grown-up answers the gate before the video.
  await game.pressUntil("slideLock", (d) => game.active(d, "GrownUpGate/gateCard"));
  await game.answerGate();
  await game.waitFor((d) => d.ads.onScreen.some((a) => a.kind === "rewarded"), "the padlock's video");
  await game.waitFor((d) => d.ads.onScreen.some((a) => a.kind === "rewarded" && a.closable), "the video's end", 15000);
  await game.closeFullScreenAd();
  let d = await game.dump();
  game.expect(d.prefs.slideLock === 1, "the opened lock is kept in the prefs");
  await game.page.evaluate(() => window.hotel.saved());

  await game.reload();
  d = await game.dump();
  game.expect(d.prefs.slideLock === 1, "the prefs still hold the lock after a reload");
  game.expect(!d.consent.formShown, "the consent answer is kept across the reload");
  // Back to the pool by the page's scripted input, as `hotel run --input` would.
  await game.play("wait 6\ntap playButton\nwait 3\ntap closedoor\nwait 1.5\ntap enterButton\nwait 5\ntap poolButton\nwait 3\n");
  d = await game.dump();
  game.expect(game.active(d, "Hotel/panel8"), "the script walked into the pool");
  game.expect(!game.active(d, "panel8/slideLock"), "the slide's padlock is still open");

  await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
  server.stop();
  await game.page.setOfflineMode(true);
  await game.reload();
  d = await game.dump();
  game.expect(d.scene === "main", "the menu opens with the network off");
  await game.screenshot(join(shots, "offline-menu.png"));
  await game.close();
});

// HOTEL_WEB_TEST=WORDS runs only the tests whose name holds them.
const chosen = tests.filter((t) => !only || t.name.includes(only));
const browser = await launchBrowser(puppeteer);
let failed = 0;
try {
  for (const t of chosen) {
    const server = await serve();
    const started = Date.now();
    try {
      await t.body({ browser, url: server.url, server });
      console.log(`web test passed: ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.error(`web test FAILED: ${t.name}\n  ${e.stack ?? e}`);
    } finally {
      server.stop();
    }
  }
} finally {
  await browser.close();
}
console.log(`web tests: ${chosen.length - failed} of ${chosen.length} passed (screenshots in ${shots})`);
process.exit(failed ? 1 : 0);
