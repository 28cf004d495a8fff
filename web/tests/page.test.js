// The page as a person uses it: typing, pasting, Use boxes and Results,
// loading, the keys, messages for what cannot be read or written, the
// accessibility check, and a policy that forbids network requests.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cli, start } from './support/browser.js';
import { choose, chooserFrom, clearMessages, messages, setUse, typeColumn, waitForMessage, waitForText } from './support/page_actions.js';

const require = createRequire(import.meta.url);

/**
 * quorlen-cli's lines for one list and one tidy option.
 * @param {string} list
 * @param {string} option
 */
function cliTidied(list, option) {
  const dir = mkdtempSync(join(tmpdir(), 'quorlen-tidy-'));
  try {
    writeFileSync(join(dir, 'list.txt'), list);
    return execFileSync(cli, ['--quiet', option, join(dir, 'list.txt')]).toString();
  } finally {
    rmSync(dir, { recursive: true });
  }
}

describe('the page', () => {
  /** @type {Awaited<ReturnType<typeof start>>} */
  let browser;
  before(async () => {
    browser = await start();
  });
  after(() => browser?.stop());

  it('counts typed lines and the Use boxes into Results', async () => {
    const { page, errors } = await browser.open();
    await waitForText(page, '#results', 'Results: 1');
    await typeColumn(page, 1, 'a\nb\n');
    await typeColumn(page, 2, 'c\nd\ne');
    await waitForText(page, '#results', 'Results: 6');
    await waitForText(page, '#count-2', '3 lines');
    await setUse(page, 2, false);
    await waitForText(page, '#results', 'Results: 2');
    // An unused column counts once whatever it holds, and so does a used
    // empty one (GO unticks it).
    await typeColumn(page, 4, 'f\ng\nh\n');
    await setUse(page, 3, true);
    await waitForText(page, '#results', 'Results: 2');
    // Beyond a signed 32-bit count the figure is a mantissa and exponent.
    const thousand = Array.from({ length: 1000 }, (_, i) => `k${i}`).join('\n');
    for (let n = 1; n <= 4; ++n) {
      await typeColumn(page, n, thousand);
      await setUse(page, n, true);
    }
    await waitForText(page, '#results', 'Results: 1e12');
    assert.deepEqual(errors, []);
  });

  it('takes pasted text', async () => {
    const { page, context } = await browser.open();
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => navigator.clipboard.writeText('one\ntwo\nthree\nfour\n'));
    await page.getByRole('textbox', { name: 'Keywords 1', exact: true }).focus();
    await page.keyboard.press('Control+V');
    await typeColumn(page, 2, 'x');
    await waitForText(page, '#results', 'Results: 4');
  });

  it('pastes columns copied from a spreadsheet from the focused column on', async () => {
    const { page, context } = await browser.open();
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const box = (/** @type {number} */ n) => page.getByRole('textbox', { name: `Keywords ${n}`, exact: true });
    await page.evaluate(() => navigator.clipboard.writeText('Keyword\tBrand\nred shoes\tAcme\n\t"Zeta\nNorth"\nblue hat\t\n'));
    await box(2).focus();
    await page.getByRole('button', { name: 'Paste columns' }).click();
    await waitForText(page, '#count-3', '3 lines');
    assert.equal(await box(2).inputValue(), 'Keyword\nred shoes\nblue hat');
    assert.equal(await box(3).inputValue(), 'Brand\nAcme\nZeta North');
    assert.equal(await page.locator('#use-3').isChecked(), true);
    assert.ok((await messages(page)).includes('Keywords 2: 1 empty cell left out'));

    await clearMessages(page);
    await page.evaluate(() => navigator.clipboard.writeText('a\tb\tc\td\te\tf\tg\n'));
    await box(1).focus();
    await page.getByRole('button', { name: 'Paste columns' }).click();
    await waitForText(page, '#count-5', '1 line');
    assert.equal(await box(5).inputValue(), 'e');
    assert.ok((await messages(page)).includes('Keywords 1: 2 more columns on the clipboard left out: column 5 is the last'));

    await clearMessages(page);
    await page.evaluate(() => navigator.clipboard.writeText('no tab here'));
    await page.getByRole('button', { name: 'Paste columns' }).click();
    await page.waitForSelector('#messages li.error');
    assert.equal(await box(1).inputValue(), 'a');
  });

  it('loads a file into the focused column with Ctrl+O, and ticks its Use box', async () => {
    const { page } = await browser.open();
    await page.getByRole('textbox', { name: 'Keywords 3', exact: true }).focus();
    const chooser = await chooserFrom(page, () => page.keyboard.press('Control+o'));
    await chooser.setFiles({ name: 'list.txt', mimeType: 'text/plain', buffer: Buffer.from('alpha\r\nbeta\r\n') });
    await waitForText(page, '#count-3', '2 lines');
    assert.equal(await page.locator('#use-3').isChecked(), true);
    assert.equal(await page.getByRole('textbox', { name: 'Keywords 3', exact: true }).inputValue(), 'alpha\nbeta');
  });

  it('loads files dropped on a column into it and the columns to its right, naming those that do not fit', async () => {
    const { page } = await browser.open();
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      for (const [name, text] of [['a.txt', 'a1\na2\n'], ['b.txt', 'b1\n'], ['c.txt', 'c1\n']])
        transfer.items.add(new File([text], name, { type: 'text/plain' }));
      const column = document.querySelectorAll('.column')[3];
      column.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      column.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await waitForText(page, '#count-5', '1 line');
    await waitForText(page, '#count-4', '2 lines');
    assert.equal(await page.getByRole('textbox', { name: 'Keywords 5', exact: true }).inputValue(), 'b1');
    assert.equal(await page.locator('#use-4').isChecked(), true);
    assert.match(String(await page.locator('#messages li.error').first().textContent()), /not loaded: c\.txt$/);
  });

  it('tells what reading a file did, and why a file cannot be read', async () => {
    const { page } = await browser.open();
    const load = page.locator('.column').nth(0).locator('input[type=file]');
    const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('eins\nzwei\n', 'utf16le')]);
    await load.setInputFiles({ name: 'de.txt', mimeType: 'text/plain', buffer: utf16 });
    assert.match(await waitForMessage(page, ['de.txt']), /de\.txt: read as UTF-16/);
    const cases = [
      { name: 'broken.xlsx', bytes: Buffer.from('no zip archive at all'), says: /broken\.xlsx/ },
      { name: 'odd.txt', bytes: Buffer.from([0xff, 0xfe, 0x41]), says: /^Cannot read file odd\.txt: / },
    ];
    for (const c of cases) {
      await clearMessages(page);
      await load.setInputFiles({ name: c.name, mimeType: 'application/octet-stream', buffer: c.bytes });
      await page.waitForSelector('#messages li.error');
      const shown = await page.locator('#messages li.error').first().textContent();
      assert.match(String(shown), c.says);
    }
    // The column keeps the list it had.
    await waitForText(page, '#count-1', '2 lines');
  });

  it('tidies a column as quorlen-cli tidies a list, and sorts it', async () => {
    const { page } = await browser.open();
    const list = '  Red   Shoes \nred shoes\nCAFÉ\ncafe\u0301\n"red shoes"\n[Blue hat]\n-cheap\nRed  shoes\n';
    const cases = [
      { rule: 'trim', option: '--trim', says: /^Keywords 1: 2 lines trimmed$/ },
      { rule: 'lower', option: '--lower', says: /^Keywords 1: 4 lines changed to lower case$/ },
      { rule: 'unique', option: '--unique', says: /^Keywords 1: nothing changed$/ },
      { rule: 'platform-unique', option: '--unique=platform', says: /^Keywords 1: 3 duplicate lines removed$/ },
      { rule: 'notation', option: '--strip-notation', says: /^Keywords 1: 3 lines without their match-type notation$/ },
    ];
    for (const c of cases) {
      await typeColumn(page, 1, list);
      await clearMessages(page);
      await page.getByRole('combobox', { name: 'Tidy column 1' }).selectOption(c.rule);
      const said = await waitForMessage(page, ['Keywords 1:']);
      assert.match(said, c.says, c.rule);
      const shown = await page.getByRole('textbox', { name: 'Keywords 1', exact: true }).inputValue();
      assert.equal(`${shown}\r\n`.replaceAll('\n', '\r\n').replaceAll('\r\r\n', '\r\n'), cliTidied(list, c.option), c.rule);
    }
    await typeColumn(page, 1, 'zebra\nÉcole\napple\n\nEcole\n');
    await page.getByRole('combobox', { name: 'Tidy column 1' }).selectOption('sort');
    await waitForMessage(page, ['Keywords 1: Sorted A to Z']);
    assert.equal(await page.getByRole('textbox', { name: 'Keywords 1', exact: true }).inputValue(), '\napple\nEcole\nÉcole\nzebra\n');
    await waitForText(page, '#count-1', '5 lines');
  });

  it("refuses choices the file cannot take in the engine's words, before anything is written", async () => {
    const { page } = await browser.open();
    await typeColumn(page, 1, 'a\n');
    await typeColumn(page, 2, 'b\n');
    await choose(page, { format: 'google-ads', adGroup: 'G', target: 'private' });
    await page.getByRole('button', { name: 'GO' }).click();
    await page.waitForSelector('#messages li.error');
    assert.match(String(await page.locator('#messages li.error').first().textContent()), /needs a campaign/);
    await waitForText(page, '#go', 'GO');
  });

  it('shows the figures and the first rows of the file as the choices change', async () => {
    const { page } = await browser.open();
    await typeColumn(page, 1, 'red\nblue\n');
    await typeColumn(page, 2, 'shoes\n');
    await choose(page, { format: 'google-ads', adGroup: 'G', target: 'private' });
    await waitForText(page, '#figures-problem', 'the Google Ads file needs a campaign');
    await page.fill('#campaign', 'Spring');
    await page.waitForFunction(() => document.getElementById('preview')?.textContent !== '');
    const preview = String(await page.locator('#preview').textContent()).split('\r\n');
    assert.equal(preview.length, 1 + 2 + 1); // the header, two rows, the end
    assert.match(preview[1], /^Spring,G,"red shoes",Broad/);
    assert.match(preview[2], /^Spring,G,"blue shoes",Broad/);
    assert.equal(await page.locator('#figures-problem').textContent(), '');
    const figure = async (/** @type {string} */ term) =>
      page.locator('#figures-list dt', { hasText: new RegExp(`^${term}$`) }).locator('xpath=following-sibling::dd[1]').textContent();
    assert.equal(await figure('Rows'), '2');
    assert.equal(await figure('Ad groups'), '1');
    await page.locator('#match-exact').check();
    await page.locator('#match-phrase').check();
    await waitForText(page, '#figures-list dd:first-of-type', '4');
  });

  it('opens "Those columns name only" when a name comes from a column of a file, and leaves that column out of the keyword', async () => {
    const { page } = await browser.open();
    await typeColumn(page, 1, 'Acme\nZenith\n');
    await typeColumn(page, 2, 'shoes\n');
    const namesOnly = page.locator('#names-only');
    for (const [c, open] of /** @type {[Parameters<typeof choose>[1], boolean][]} */ ([
      [{}, false],
      [{ adGroupFrom: '1' }, false], // plain lines have no ad groups
      [{ format: 'google-ads', campaign: 'C', adGroup: 'G' }, false],
      [{ format: 'google-ads', campaign: 'C', adGroupFrom: '1' }, true],
      [{ format: 'microsoft-ads', campaignFrom: '2', adGroup: 'G' }, true],
    ])) {
      await choose(page, { ...c, target: 'private' });
      assert.equal(await namesOnly.isEnabled(), open, JSON.stringify(c));
    }
    await choose(page, { format: 'google-ads', campaign: 'C', adGroupFrom: '1', namesOnly: true, target: 'private' });
    // The figures follow the choices a moment later: wait for this state's rows.
    await page.waitForFunction(() => /\r\nC,Acme,"?shoes"?,Broad[^\r]*\r\nC,Zenith,"?shoes"?,Broad/
      .test(document.getElementById('preview')?.textContent ?? ''));
    // A tick left on a closed box names nothing: the column is a keyword part again.
    await page.selectOption('#ad-group-from', '0');
    await page.fill('#ad-group', 'G');
    assert.equal(await namesOnly.isChecked(), true);
    await page.waitForFunction(() => /\r\nC,G,"?Acme shoes"?,Broad/.test(document.getElementById('preview')?.textContent ?? ''));
  });

  it('forbids network requests, its own origin included', async () => {
    const { page } = await browser.open();
    const outcome = await page.evaluate(async () => {
      try {
        await fetch('/index.html');
        return 'fetched';
      } catch (e) {
        return 'refused';
      }
    });
    assert.equal(outcome, 'refused');
    assert.match(await page.locator('body').innerText(), /your lists never leave this computer/);
  });

  it('has no accessibility violations', async () => {
    // The check is a script the page's policy would refuse, so this page
    // alone is opened with the policy bypassed.
    const { page } = await browser.open({ bypassCSP: true });
    await typeColumn(page, 1, 'a\nb\n');
    await page.locator('#export summary').click();
    await page.waitForSelector('#figures-list dt'); // the figures and preview shown
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    const violations = await page.evaluate(async () => {
      // @ts-ignore: axe is the script just added
      const result = await axe.run(document);
      return result.violations.map((/** @type {any} */ v) => `${v.id}: ${v.nodes.map((/** @type {any} */ n) => n.target).join(' ')}`);
    });
    assert.deepEqual(violations, []);
    assert.deepEqual(await messages(page), []);
  });
});
