// The page's figures beside the native engine's on this machine. For the
// cases A (2 columns of 5,000 keywords), B (3 of 300) and C (5 of 30), the
// keywords engine_bench and cli_bench.sh use (bench_keywords writes them),
// Debian's chromium runs the page's engine module in a worker and writes
// the run through the page's own writing loop (src/run_writer.js):
//   forming   the blocks dropped, beside engine_bench's BM_Form (the native
//             engine forming the same lines in 1 MiB blocks, no write); both
//             the mean of the whole runs that half a second takes
//   file      the blocks into a file of the private storage (OPFS), beside a
//             plain write of as many bytes from one prepared block through
//             the same loop into the same storage
// Each figure is the median of RUNS runs (5 unless set), the native
// engine's and the page's three taking turns. One run of the page's forming
// goes untimed first: the browser compiles the hot WebAssembly into its
// optimising tier while it runs, which a long run does not notice but a
// tenth of a second does. The browser's profile, so its private storage,
// lies in BENCH_DIR (tmpfs by default), where the native benchmarks write.
// Usage: node web/bench/page_bench.js [BUILD_DIR]   (build/release by default)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumArgs, chromiumPath, webRoot } from '../tests/support/browser.js';
import { choices } from '../tests/support/engine_module.js';
import { serve } from '../tests/support/server.js';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? join(here, '../../build/release'));
const benchDir = process.env.BENCH_DIR || '/dev/shm';
const runs = Number(process.env.RUNS ?? 5);
const goals = { forming: 0.6, writing: 0.8 };

// name, columns, keywords per column, and engine_bench's name of the case.
const cases = [
  { name: 'A', columns: 2, lines: 5000, native: 'TwoSlots' },
  { name: 'B', columns: 3, lines: 300, native: 'ThreeSlots' },
  { name: 'C', columns: 5, lines: 30, native: 'FiveSlots' },
];

/** @param {number[]} values */
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

/** @param {string} file */
function need(file) {
  if (!existsSync(file)) throw new Error(`${file} is missing: build it first (make release, make web)`);
  return file;
}

/**
 * The case's keyword files, written once by bench_keywords.
 * @param {typeof cases[number]} c
 */
function keywordFiles(c) {
  const folder = join(benchDir, 'quorlen-page-bench', c.native);
  const files = Array.from({ length: c.columns }, (_, k) => join(folder, `column-${k + 1}.txt`));
  if (!existsSync(files[files.length - 1])) {
    mkdirSync(folder, { recursive: true });
    execFileSync(need(join(build, 'bench/bench_keywords')), [String(c.columns), String(c.lines), folder]);
  }
  return files;
}

/**
 * The native engine forming the case: engine_bench's BM_Form in the page's
 * block size, wall seconds of one pass (Google Benchmark's mean over the
 * passes it takes).
 * @param {typeof cases[number]} c
 */
function nativeForming(c) {
  const json = execFileSync(need(join(build, 'bench/engine_bench')), [
    `--benchmark_filter=^BM_Form/${c.native}/1024$`, '--benchmark_format=json',
  ], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BENCH_DIR: benchDir } });
  const scale = { ns: 1e-9, us: 1e-6, ms: 1e-3, s: 1 };
  const found = JSON.parse(json).benchmarks.find((/** @type {any} */ b) => b.run_name === `BM_Form/${c.native}/1024`);
  if (!found) throw new Error(`engine_bench reported no BM_Form/${c.native}/1024`);
  return found.real_time * scale[/** @type {keyof typeof scale} */ (found.time_unit)];
}

/**
 * The rows and bytes quorlen-cli counts for these lists.
 * @param {string[]} files
 */
function nativeCounts(files) {
  const cli = need(join(build, 'cli/quorlen-cli'));
  const ask = (/** @type {string} */ what) => execFileSync(cli, [what, ...files], { encoding: 'utf8' }).trim();
  return { rows: ask('--count'), bytes: ask('--size') };
}

/** The page's engine and writing loop in chromium, with a folder of its own for the bench. */
async function openBrowser() {
  need(join(webRoot, 'src/quorlen-web.mjs'));
  const site = mkdtempSync(join(benchDir, 'quorlen-page-bench-site-'));
  symlinkSync(join(webRoot, 'src'), join(site, 'src'));
  symlinkSync(here, join(site, 'bench'));
  const profile = mkdtempSync(join(benchDir, 'quorlen-page-bench-profile-'));
  const removeFolders = () => {
    rmSync(site, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  };
  const server = await serve(site);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: chromiumArgs,
  }).catch(async (e) => {
    await server.close();
    removeFolders();
    throw e;
  });
  const page = context.pages()[0] ?? (await context.newPage());
  /** @type {string[]} */
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}bench/`);
  await page.waitForSelector('body[data-ready="true"]');
  return {
    /**
     * @param {Record<string, any>} request
     * @returns {Promise<any>}
     */
    async ask(request) {
      // @ts-ignore: benchRequest is the bench page's
      return page.evaluate((r) => window.benchRequest(r), request).catch((e) => {
        throw new Error(`${request.op}: ${e.message}${errors.length ? ` (page: ${errors.join('; ')})` : ''}`);
      });
    },
    async close() {
      await context.close();
      await server.close();
      removeFolders();
    },
  };
}

/** @param {number} ratio @param {number} goal */
const against = (ratio, goal) => `${ratio.toFixed(2)} ${ratio >= goal ? 'met' : 'below'}`;
/** @param {number} bytes @param {number} seconds */
const rate = (bytes, seconds) => (bytes / seconds / 1e6).toFixed(1);
/**
 * A table's row: the first `left` cells aligned left, the others right.
 * @param {(string | number)[]} cells @param {number[]} widths @param {number} left
 */
const row = (cells, widths, left) =>
  cells.map((cell, i) => String(cell)[i < left ? 'padEnd' : 'padStart'](widths[i])).join('  ');

async function main() {
  if (!Number.isInteger(runs) || runs < 1) throw new Error(`RUNS=${process.env.RUNS}: a whole number of runs, at least 1`);
  const browser = await openBrowser();
  const widths = [9, 44, 10, 14, 9, 9];
  const ratioWidths = [9, 30, 30];
  /** @type {string[]} */
  const ratios = [];
  console.log(row(['case', 'what', 'rows', 'bytes', 'seconds', 'MB/s'], widths, 2));
  try {
    for (const c of cases) {
      const files = keywordFiles(c);
      const counts = nativeCounts(files);
      const label = `${c.name} ${c.lines}^${c.columns}`;
      await browser.ask({ op: 'load', columns: files.map((f) => readFileSync(f, 'utf8')) });
      await browser.ask({ op: 'form', choices: choices() });
      /** @type {{native: number[], form: number[], file: number[], plain: number[]}} */
      const seconds = { native: [], form: [], file: [], plain: [] };
      for (let r = 0; r < runs; ++r) {
        const formed = await browser.ask({ op: 'form', choices: choices() });
        if (formed.rows !== counts.rows || formed.bytes !== counts.bytes)
          throw new Error(`case ${label}: the page formed ${formed.rows} rows, ${formed.bytes} bytes; `
                          + `quorlen-cli counts ${counts.rows} rows, ${counts.bytes} bytes`);
        const written = await browser.ask({ op: 'file', choices: choices() });
        if (written.bytes !== counts.bytes)
          throw new Error(`case ${label}: the page's file holds ${written.bytes} bytes, not ${counts.bytes}`);
        const plain = await browser.ask({ op: 'plain', bytes: Number(counts.bytes), block: formed.block });
        seconds.native.push(nativeForming(c));
        seconds.form.push(formed.seconds);
        seconds.file.push(written.seconds);
        seconds.plain.push(plain.seconds);
      }
      const bytes = Number(counts.bytes);
      const nativeSeconds = median(seconds.native);
      const form = median(seconds.form);
      const file = median(seconds.file);
      const plain = median(seconds.plain);
      const line = (/** @type {string} */ what, /** @type {string} */ rows, /** @type {number} */ s) =>
        console.log(row([label, what, rows, counts.bytes, s.toFixed(3), rate(bytes, s)], widths, 2));
      line('native forming (engine_bench BM_Form, 1 MiB)', counts.rows, nativeSeconds);
      line('page forming, blocks dropped', counts.rows, form);
      line('page into a private-storage file (OPFS)', counts.rows, file);
      line('plain write of a prepared block, same path', '-', plain);
      ratios.push(row([label, against(nativeSeconds / form, goals.forming), against(plain / file, goals.writing)],
                      ratioWidths, 1));
    }
  } finally {
    await browser.close();
  }
  console.log();
  console.log(row(['case', `forming page/native (goal ${goals.forming})`, `writing file/plain (goal ${goals.writing})`], ratioWidths, 1));
  for (const line of ratios) console.log(line);
  console.log(`MB = 10^6 bytes; medians of ${runs} runs; the page's files in ${benchDir}`);
}

main().catch((e) => {
  console.error(`page_bench: ${e instanceof Error ? e.message : e}`);
  process.exit(1);
});
