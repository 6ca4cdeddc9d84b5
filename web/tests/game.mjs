// The game in a page of headless Chromium, as the browser tests and the benchmarks drive it: by real touch
// or mouse events at the objects' places, and checked through the page's state dump.

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Debian's chromium (or $CHROMIUM) through puppeteer-core, which downloads no browser. The sandbox needs
// user namespaces that root may not have; it stays on for anyone else.
export function launchBrowser(puppeteer) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
    protocolTimeout: 120000 });
}

export class Game {
  static async open(browser, url, viewport) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    const game = new Game(context, page, viewport);
    page.on("console", (m) => game.console.push(m.text()));
    page.on("pageerror", (e) => game.console.push("page error: " + e.message));
    await page.goto(url);
    await game.waitForFirstFrame();
    return game;
  }

  constructor(context, page, viewport) {
    this.context = context;
    this.page = page;
    this.touch = viewport.hasTouch;
    this.console = [];
  }

  async waitForFirstFrame() {
    await this.page.waitForFunction(() => window.hotel && (window.hotel.firstFrameMs !== null || window.hotel.failed),
      { timeout: 90000 });
    const failed = await this.page.evaluate(() => window.hotel.failed);
    if (failed) throw new Error("the page failed: " + failed + "\n" + this.console.slice(-20).join("\n"));
  }

  async reload() {
    await this.page.reload();
    await this.waitForFirstFrame();
  }

  dump() {
    return this.page.evaluate(() => window.hotel.dumpState());
  }

  // The object whose path is `path` or ends with "/path".
  object(dump, path) {
    return dump.objects.find((o) => o.path === path || o.path.endsWith("/" + path));
  }

  active(dump, path) {
    const o = this.object(dump, path);
    return Boolean(o && o.activeInTree);
  }

  reachable(dump, path) {
    return dump.objects.some((o) => (o.path === path || o.path.endsWith("/" + path)) && o.activeInTree);
  }

  // A field of the first behaviour of that class.
  field(dump, cls, name) {
    for (const o of dump.objects)
      for (const b of o.behaviours ?? []) if (b.class === cls) return b.fields[name];
    return undefined;
  }

  // A loading card is up: a child waits it out (the menu's "loadingPanel", the hotel's "loading").
  loading(dump) {
    return dump.objects.some((o) => (o.name === "loading" || o.name === "loadingPanel") && o.activeInTree);
  }

  expect(ok, what) {
    if (!ok) throw new Error("expected: " + what);
  }

  pointOf(name) {
    return this.page.evaluate((n) => window.hotel.pointOf(n), name);
  }

  // Page (CSS) pixels to a reference pixel of the 1440 x 720 screen.
  scale() {
    return this.page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().height / 720);
  }

  // A point of the 1440 x 720 screen, on the page.
  screenPoint(x, y) {
    return this.page.evaluate((px, py) => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left + (px * r.width) / 1440, y: r.top + (py * r.height) / 720 };
    }, x, y);
  }

  async down(p) {
    if (this.touch) await this.page.touchscreen.touchStart(p.x, p.y);
    else {
      await this.page.mouse.move(p.x, p.y);
      await this.page.mouse.down();
    }
  }

  async move(p) {
    if (this.touch) await this.page.touchscreen.touchMove(p.x, p.y);
    else await this.page.mouse.move(p.x, p.y);
  }

  async up() {
    if (this.touch) await this.page.touchscreen.touchEnd();
    else await this.page.mouse.up();
  }

  // A child's tap: down, a few frames, up.
  async tap(p) {
    await this.down(p);
    await sleep(80);
    await this.up();
  }

  async drag(from, to, ms = 700) {
    await this.down(from);
    const steps = 20;
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.move({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    }
    await sleep(50);
    await this.up();
  }

  // Where the object rests on the canvas, once it has stopped moving (a grid slides in).
  async restingPoint(name, timeout = 10000) {
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      const p = await this.pointOf(name);
      const onCanvas = p && (await this.page.evaluate((q) => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return q.x >= r.left && q.x <= r.right && q.y >= r.top && q.y <= r.bottom;
      }, p));
      if (onCanvas && last && Math.hypot(p.x - last.x, p.y - last.y) < 0.5) return p;
      if (Date.now() > end) throw new Error(`${name} did not come to rest on the canvas (at ${JSON.stringify(p)})`);
      last = onCanvas ? p : null;
      await sleep(200);
    }
  }

  async dragTo(fromName, toName) {
    const from = await this.restingPoint(fromName), to = await this.restingPoint(toName);
    await this.drag(from, to);
  }

  async waitFor(done, what, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const d = await this.dump();
      if (done(d)) return d;
      if (Date.now() > end) {
        if (Game.failedShot) await this.page.screenshot({ path: Game.failedShot });
        throw new Error(`timed out waiting for ${what}; scene ${d.scene}; log:\n  ` +
          d.log.slice(-8).map((l) => l.text).join("\n  "));
      }
      await sleep(200);
    }
  }

  // Taps the object until `done` holds: a child taps again when a loading card ate the first tap.
  async pressUntil(name, done, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      let d = await this.dump();
      const waiting = this.loading(d);
      if (!waiting && done(d)) return d;
      const p = waiting ? null : await this.pointOf(name);
      if (p) {
        await this.tap(p);
        for (let i = 0; i < 10; ++i) {
          await sleep(150);
          d = await this.dump();
          if (!this.loading(d) && done(d)) return d;
        }
      } else {
        await sleep(250);
      }
      if (Date.now() > end) {
        if (Game.failedShot) await this.page.screenshot({ path: Game.failedShot });
        throw new Error(`pressing ${name} did not get there; scene ${d.scene}; log:\n  ` +
          d.log.slice(-8).map((l) => l.text).join("\n  "));
      }
    }
  }

  // The grown-up gate: a grown-up reads its three numbers and taps them.
  async answerGate() {
    const d = await this.waitFor((s) => this.active(s, "GrownUpGate/gateCard"), "the grown-up gate");
    const answer = String(this.field(d, "GrownUpGate", "answer"));
    for (const digit of answer) {
      await this.tap(await this.pointOf("gateKey" + digit));
      await sleep(150);
    }
    await this.waitFor((s) => !this.active(s, "GrownUpGate/gateCard"), "the gate answered");
  }

  // The first run's consent form: "No, thanks".
  async answerConsent() {
    const d = await this.waitFor((s) => s.consent && (s.consent.formShown || s.consent.answer !== null ||
      s.consent.status === "not required"), "the consent form or its kept answer");
    if (!d.consent.formShown) return;
    const no = await this.screenPoint(940, 500);
    const end = Date.now() + 20000;
    while ((await this.dump()).consent.formShown) {
      if (Date.now() > end) throw new Error("the consent form took no answer");
      await this.tap(no);
      await sleep(500);
    }
  }

  // From a first run's menu into the hotel: the consent form, play, the door, the way in.
  async enterHotel() {
    await this.answerConsent();
    await this.pressUntil("playButton", (d) => d.scene === "outdoorScene");
    await this.pressUntil("closedoor", (d) => this.active(d, "opendoor"));
    await this.pressUntil("enterButton", (d) => d.scene === "RestaurantScene");
  }

  // Closes the full-screen test ad on screen with its close control (top right).
  async closeFullScreenAd() {
    const full = (d) => d.ads.onScreen.some((a) => a.kind !== "banner");
    await this.waitFor((d) => d.ads.onScreen.some((a) => a.kind !== "banner" && a.closable !== false), "a closable ad");
    const close = await this.screenPoint(1440 - 125, 125);
    const end = Date.now() + 10000;
    while (full(await this.dump())) {
      if (Date.now() > end) throw new Error("the ad did not close");
      await this.tap(close);
      await sleep(400);
    }
  }

  // Plays a script in the page's scripted input and waits for its end.
  async play(script) {
    const why = await this.page.evaluate((s) => window.hotel.play(s), script);
    if (why) throw new Error("the page refused the script: " + why);
    await this.page.waitForFunction(() => !window.hotel.playing(), { timeout: 120000, polling: 200 });
  }

  async settle(seconds) {
    await sleep(seconds * 1000);
    return this.dump();
  }

  screenshot(path) {
    return this.page.screenshot({ path });
  }

  close() {
    return this.context.close();
  }
}
