// Debian's chromium, headless, driven by playwright-core; the page served
// from localhost; and the native command line to compare bytes with.
import { chromium } from 'playwright-core';
import { execFileSync, execSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './server.js';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const webRoot = process.env.QUORLEN_WEB_DIR ?? join(repo, 'build/web');
export const cli = process.env.QUORLEN_CLI ?? join(repo, 'build/release/cli/quorlen-cli');

export const chromiumPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => existsSync(p));
export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

/** The browser and the page's server, for one test file. */
export async function start() {
  const server = await serve(webRoot);
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
  });
  /** @type {import('playwright-core').BrowserContext | null} */
  let last = null;
  return {
    server,
    browser,
    /**
     * A fresh page, the one before it closed: one page has the focus.
     * @param {import('playwright-core').BrowserContextOptions} [options]
     * @param {string} [init] a script run before the page's own, as a browser without some feature
     */
    async open(options = {}, init = undefined) {
      await last?.close();
      const context = await browser.newContext(options);
      last = context;
      if (init) await context.addInitScript(init);
      const page = await context.newPage();
      /** @type {string[]} */
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(server.url);
      await page.waitForSelector('body[data-ready="true"]');
      return { page, context, errors };
    },
    async stop() {
      await browser.close();
      await server.close();
    },
  };
}

/**
 * The files of the browser's private storage, by name.
 * @param {import('playwright-core').Page} page
 * @returns {Promise<Map<string, Buffer>>}
 */
export async function privateFiles(page) {
  /** @type {[string, string][]} */
  const entries = await page.evaluate(async () => {
    const folder = await navigator.storage.getDirectory();
    /** @type {[string, string][]} */
    const files = [];
    // @ts-ignore: entries() is async iterable in Chromium
    for await (const [name, handle] of folder.entries()) {
      const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
      let binary = '';
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      files.push([name, btoa(binary)]);
    }
    return files;
  });
  return new Map(entries.map(([name, b64]) => [name, Buffer.from(b64, 'base64')]));
}

/** @param {import('playwright-core').Page} page */
export async function clearPrivateFiles(page) {
  await page.evaluate(async () => {
    const folder = await navigator.storage.getDirectory();
    const names = [];
    // @ts-ignore
    for await (const name of folder.keys()) names.push(name);
    for (const name of names) await folder.removeEntry(name);
  });
}

/**
 * What the command line writes for these lists and options: each output
 * file by name.
 * @param {[string, string | Buffer][]} lists file name and contents, in column order
 * @param {string[]} options
 * @param {string} output the output's name
 * @returns {Map<string, Buffer>}
 */
export function cliFiles(lists, options, output) {
  const dir = mkdtempSync(join(tmpdir(), 'quorlen-page-'));
  const out = join(dir, 'out');
  mkdirSync(out);
  for (const [name, text] of lists) writeFileSync(join(dir, name), text);
  execFileSync(cli, [...options, `--output=${join(out, output)}`, ...lists.map(([name]) => join(dir, name))], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const files = new Map(readdirSync(out).map((name) => [name, readFileSync(join(out, name))]));
  rmSync(dir, { recursive: true });
  return files;
}

/**
 * The SHA-256 of the first `size` bytes the command line writes for these lists.
 * @param {[string, string][]} lists
 * @param {number} size
 */
export function cliPrefixSha(lists, size) {
  const dir = mkdtempSync(join(tmpdir(), 'quorlen-cancel-'));
  try {
    for (const [name, text] of lists) writeFileSync(join(dir, name), text);
    const names = lists.map(([name]) => join(dir, name)).map((p) => `'${p}'`).join(' ');
    return execSync(`'${cli}' ${names} | head -c ${size} | sha256sum`, { shell: '/bin/bash' }).toString().split(' ')[0];
  } finally {
    rmSync(dir, { recursive: true });
  }
}
