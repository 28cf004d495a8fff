// Runs through the real pickers: chromium with a window under Xvfb, GTK's
// dialogs (and the browser's question about a folder) answered by xdotool,
// the files compared with quorlen-cli's.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, chromiumPath, cliFiles, webRoot } from './support/browser.js';
import { serve } from './support/server.js';
import { choose, typeColumn, waitForMessage } from './support/page_actions.js';

/** @param {number} ms */
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the pickers', () => {
  /** @type {import('node:child_process').ChildProcess} */
  let xvfb;
  /** @type {Record<string, string | undefined>} */
  let env;
  /** @type {import('playwright-core').Browser} */
  let browser;
  /** @type {Awaited<ReturnType<typeof serve>>} */
  let server;
  const dir = mkdtempSync(join(tmpdir(), 'quorlen-picker-'));

  before(async () => {
    // A free display, told by Xvfb itself.
    xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    const display = await new Promise((resolve, reject) => {
      xvfb.stdio[3]?.once('data', (d) => resolve(String(d).trim()));
      xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
    });
    env = { ...process.env, DISPLAY: `:${display}` };
    server = await serve(webRoot);
    browser = await chromium.launch({ executablePath: chromiumPath, headless: false, env, args: [...chromiumArgs, '--ozone-platform=x11'] });
  });
  /** @param {string[]} args */
  const xdotool = (...args) => execFileSync('xdotool', args, { env }).toString().trim();

  /** GTK's dialog, once it has the keyboard. */
  async function dialogWindow() {
    for (let i = 0; i < 120; ++i) {
      await sleep(250);
      const focused = xdotool('getwindowfocus');
      if (!/Chromium/.test(xdotool('getwindowname', focused))) {
        await sleep(500);
        return focused;
      }
    }
    throw new Error('no dialog showed');
  }

  /** Save, or Open for a folder: the dialog's bottom-right button. @param {string} dialog */
  function clickBottomRight(dialog) {
    const geometry = xdotool('getwindowgeometry', '--shell', dialog);
    const at = Object.fromEntries(geometry.split('\n').map((l) => l.split('=')).map(([k, v]) => [k, Number(v)]));
    xdotool('mousemove', String(at.X + at.WIDTH - 49), String(at.Y + at.HEIGHT - 24), 'click', '1');
  }

  after(async () => {
    await browser?.close();
    await server?.close();
    xvfb?.kill();
    rmSync(dir, { recursive: true, force: true });
  });

  it('writes the file a person picks, the bytes quorlen-cli writes', async () => {
    const page = await (await browser.newContext()).newPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready="true"]');
    await typeColumn(page, 1, 'red\nblue\n');
    await typeColumn(page, 2, 'shoes\n');
    await choose(page, { format: 'google-ads', campaign: 'Spring', adGroup: 'Shoes', matches: ['phrase'], target: 'picker', output: 'picked.csv' });
    await page.getByRole('button', { name: 'GO' }).click();

    // The dialog's Name field holds the suggested name, replaced by a whole path.
    const path = join(dir, 'ads.csv');
    const dialog = await dialogWindow();
    xdotool('key', 'ctrl+a');
    xdotool('type', '--delay', '20', path);
    await sleep(500);
    clickBottomRight(dialog);

    assert.match(await waitForMessage(page, ['Written:', 'Cannot', 'Cancelled:']), /^Written: ads\.csv \(2 rows\)\.$/);
    assert.ok(existsSync(path));
    const expected = cliFiles([['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\n']],
      ['--format=google-ads', '--campaign=Spring', '--ad-group=Shoes', '--match=phrase'], 'ads.csv');
    assert.ok(readFileSync(path).equals(/** @type {Buffer} */ (expected.get('ads.csv'))));
  });

  it('writes the split files into the folder a person picks, the files quorlen-cli writes', async () => {
    const page = await (await browser.newContext()).newPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready="true"]');
    const lists = /** @type {[string, string][]} */ ([['a.txt', 'red\nblue\ngreen\n'], ['b.txt', 'shoes\nhat\n']]);
    for (const [n, [, text]] of lists.entries()) await typeColumn(page, n + 1, text);
    await choose(page, { split: 4, target: 'picker', output: 'part.txt' });
    // The browser's question after the dialog is no window of its own: it
    // dims the page, seen at a spot of plain background right of the dialog.
    const [x, y, frameX, frameY] = await page.evaluate(() => [screenX, screenY, outerWidth - innerWidth, outerHeight - innerHeight]);
    const spot = `1x1+${x + frameX / 2 + 1150}+${y + frameY + 470}`;
    const brightness = () => {
      const text = execFileSync('import', ['-window', 'root', '-crop', spot, '-depth', '8', 'txt:-'], { env }).toString();
      const [r, g, b] = (/\((\d+),(\d+),(\d+)/.exec(text) ?? []).slice(1).map(Number);
      return r + g + b;
    };
    const plain = brightness();
    assert.ok(plain > 600, `the spot is light (${plain})`);
    await page.getByRole('button', { name: 'GO' }).click();

    // The folder typed into the dialog's location (Ctrl+L) and chosen with
    // Open; then the browser asks whether the page may edit files there,
    // with Don't Allow focused: Tab to Allow.
    const folder = join(dir, 'parts');
    mkdirSync(folder);
    const dialog = await dialogWindow();
    xdotool('key', 'ctrl+l');
    xdotool('type', '--delay', '20', folder);
    await sleep(500);
    clickBottomRight(dialog);
    for (let i = 0; i < 120 && brightness() > plain * 0.7; ++i) await sleep(250);
    assert.ok(brightness() <= plain * 0.7, 'the browser asked about the folder');
    await sleep(300);
    xdotool('key', 'Tab');
    await sleep(300);
    xdotool('key', 'Return');

    assert.match(await waitForMessage(page, ['Written:', 'Cannot', 'Cancelled:']), /^Written: part-0001\.txt to part-0002\.txt \(6 rows\)\.$/);
    const expected = cliFiles(lists, ['--split=4'], 'part.txt');
    assert.deepEqual(readdirSync(folder).sort(), [...expected.keys()].sort());
    for (const [name, bytes] of expected) assert.ok(readFileSync(join(folder, name)).equals(bytes), `${name} differs`);
  });
});
