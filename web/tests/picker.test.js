// One run through the real save picker: chromium with a window under Xvfb,
// the GTK dialog answered by xdotool, the file compared with quorlen-cli's.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, chromiumPath, cliFiles, webRoot } from './support/browser.js';
import { serve } from './support/server.js';
import { choose, typeColumn, waitForMessage } from './support/page_actions.js';

/** @param {number} ms */
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the save picker', () => {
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

    // The dialog has the keyboard once it shows; its Name field holds the
    // suggested name, replaced by a whole path. Save is its bottom-right button.
    const path = join(dir, 'ads.csv');
    let dialog = '';
    for (let i = 0; i < 120 && !dialog; ++i) {
      await sleep(250);
      const focused = execFileSync('xdotool', ['getwindowfocus'], { env }).toString().trim();
      const name = execFileSync('xdotool', ['getwindowname', focused], { env }).toString();
      if (!/Chromium/.test(name)) dialog = focused;
    }
    assert.ok(dialog, 'the save dialog showed');
    await sleep(500);
    execFileSync('xdotool', ['key', 'ctrl+a'], { env });
    execFileSync('xdotool', ['type', '--delay', '20', path], { env });
    await sleep(500);
    const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', dialog], { env }).toString();
    const at = Object.fromEntries(geometry.trim().split('\n').map((l) => l.split('=')).map(([k, v]) => [k, Number(v)]));
    execFileSync('xdotool', ['mousemove', String(at.X + at.WIDTH - 49), String(at.Y + at.HEIGHT - 24), 'click', '1'], { env });

    assert.match(await waitForMessage(page, ['Written:', 'Cannot', 'Cancelled:']), /^Written: ads\.csv \(2 rows\)\.$/);
    assert.ok(existsSync(path));
    const expected = cliFiles([['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\n']],
      ['--format=google-ads', '--campaign=Spring', '--ad-group=Shoes', '--match=phrase'], 'ads.csv');
    assert.ok(readFileSync(path).equals(/** @type {Buffer} */ (expected.get('ads.csv'))));
  });
});
