// Shared by the browser test and the benchmark: the system chromium through playwright-core,
// and scripts/serve-web on a free port.
import { spawn, execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
export const SITE = process.env.CHALKDASH_WEB_SITE || path.join(ROOT, "build", "web", "site");

/// The system chromium: $CHALKDASH_CHROMIUM, else the first of chromium, chromium-browser on PATH.
export function findChromium() {
  if (process.env.CHALKDASH_CHROMIUM) return existsSync(process.env.CHALKDASH_CHROMIUM) ? process.env.CHALKDASH_CHROMIUM : null;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim() || null;
    } catch {}
  }
  return null;
}

function chromiumArgs() {
  // Root cannot use chromium's sandbox; anyone else keeps it.
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  args.push("--autoplay-policy=no-user-gesture-required", "--use-gl=swiftshader", "--enable-unsafe-swiftshader");
  return args;
}

export async function launch(executablePath) {
  return chromium.launch({ executablePath, args: chromiumArgs(), headless: true });
}

/// A browser with a profile on disk, as a player's is: its HTTP cache keeps large files (a
/// fresh in-memory context keeps only small ones).
export async function launchProfile(executablePath, userDataDir, options) {
  return chromium.launchPersistentContext(userDataDir, { executablePath, args: chromiumArgs(), headless: true, ...options });
}

/// Starts scripts/serve-web on a free port; resolves to { url, stop }.
export function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(ROOT, "scripts", "serve-web"), ["--port", "0", "--dir", SITE], {
      env: { ...process.env, CHALKDASH_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (match) resolve({ url: match[0], stop: () => server.kill("SIGTERM") });
    });
    server.on("exit", (code) => reject(new Error(`serve-web exited (${code}) before serving`)));
  });
}

/// The phone: 844x390 landscape, touch, pixel ratio 3.
export const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
