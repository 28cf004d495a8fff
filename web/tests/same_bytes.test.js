// GO in the page writes, through the same writable-stream code as a picked
// file, exactly the bytes the native command line writes for the same lists
// and choices.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { cliFiles, cliPrefixSha, clearPrivateFiles, privateFiles, start } from './support/browser.js';
import { choose, clearMessages, messages, setUse, typeColumn, waitForMessage, waitForText } from './support/page_actions.js';

const fixtures = fileURLToPath(new URL('../../tests/tables/fixtures/', import.meta.url));
const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('Grün\r\nrot\r\n', 'utf16le')]);

/**
 * Each case: the lists (typed unless `load`ed from a file), the page's
 * choices, and the command line's options for the same run.
 * @type {{name: string, lists: [string, string | Buffer][], load?: number[], page: Parameters<typeof choose>[1],
 *   cli: string[], output?: string, chooseColumn?: boolean, tickEmpty?: number[], message?: RegExp}[]}
 */
const cases = [
  { name: 'two typed columns', lists: [['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\nhat\nsocks']], page: {}, cli: [] },
  {
    name: 'a ticked column with no line takes no part (GO unticks it)',
    lists: [['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\n']],
    tickEmpty: [3, 5],
    page: {},
    cli: [],
  },
  {
    name: 'three columns, an empty line, accents',
    lists: [['a.txt', 'café\n\nnoir\n'], ['b.txt', 'à la carte\n'], ['c.txt', 'x\ny\n']],
    page: {},
    cli: [],
  },
  {
    name: 'negative keywords in phrase and exact',
    lists: [['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\n']],
    page: { matches: ['phrase', 'exact'], negative: true },
    cli: ['--match=phrase,exact', '--negative'],
  },
  {
    name: 'Google Ads Editor file, ad groups from a column, bid, URL, paused',
    lists: [['a.txt', 'boots\nsandals\n'], ['b.txt', 'cheap\nleather\n']],
    page: {
      format: 'google-ads', campaign: 'Spring', adGroupFrom: '1', bid: '0.75',
      finalUrl: 'https://shop.test/boots', status: 'paused', matches: ['broad', 'exact'], output: 'ads.csv',
    },
    cli: ['--format=google-ads', '--campaign=Spring', '--ad-group-column=1', '--bid=0.75',
      '--final-url=https://shop.test/boots', '--status=paused', '--match=broad,exact'],
    output: 'ads.csv',
  },
  {
    name: 'Microsoft Advertising file, negative phrase, campaign from a column',
    lists: [['a.txt', 'North\nSouth\n'], ['b.txt', 'free\ntrial\n']],
    page: { format: 'microsoft-ads', negative: true, matches: ['phrase'], campaignFrom: '1', output: 'bulk.csv' },
    cli: ['--format=microsoft-ads', '--negative', '--match=phrase', '--campaign-column=1'],
    output: 'bulk.csv',
  },
  {
    name: 'negatives in every ad group a column only names',
    lists: [['brands.txt', 'Acme\nZenith\n'], ['cheap.txt', 'cheap\nfree\n']],
    page: {
      format: 'google-ads', campaign: 'Spring sale', negative: true, adGroupFrom: '1', namesOnly: true,
      matches: ['phrase'], output: 'negatives.csv',
    },
    cli: ['--format=google-ads', '--campaign=Spring sale', '--negative', '--ad-group-column=1', '--name-only',
      '--match=phrase'],
    output: 'negatives.csv',
  },
  {
    name: 'every column order',
    lists: [['a.txt', 'a\nb\n'], ['b.txt', 'c\n'], ['c.txt', 'd\ne\n']],
    page: { allOrders: true },
    cli: ['--orders=all'],
  },
  {
    name: 'split plain lines into files of 3 rows',
    lists: [['a.txt', 'one\ntwo\nthree\n'], ['b.txt', 'x\ny\nz\n']],
    page: { split: 3 },
    cli: ['--split=3'],
  },
  {
    name: 'split a Google Ads file: every file has the header',
    lists: [['a.txt', 'p\nq\nr\n'], ['b.txt', 's\nt\n']],
    page: { format: 'google-ads', campaign: 'C', adGroup: 'G', split: 4, output: 'ads.csv' },
    cli: ['--format=google-ads', '--campaign=C', '--ad-group=G', '--split=4'],
    output: 'ads.csv',
  },
  {
    name: 'a UTF-16 list loaded from a file',
    lists: [['colours.txt', utf16], ['b.txt', 'car\n']],
    load: [0],
    page: {},
    cli: [],
  },
  {
    name: "a CSV table's keyword column",
    lists: [['terms.csv', 'Campaign,Keyword,Clicks\nA,red shoes,3\nA,,1\nB,blue hat,4\n'], ['b.txt', 'sale\n']],
    load: [0],
    chooseColumn: true,
    page: {},
    cli: [],
  },
  {
    name: "a Google Ads report's search terms without its Total: rows",
    lists: [['google_ads_report.csv', readFileSync(join(fixtures, 'google_ads_report.csv'))], ['b.txt', 'sale\n']],
    load: [0],
    chooseColumn: true,
    message: /^google_ads_report\.csv: .*2 summary rows.* left out/,
    page: {},
    cli: [],
  },
  ...['openpyxl.xlsx', 'sheet.ods', 'windows1252.csv', 'keyword_planner.csv'].map((name) => ({
    name: `the keyword column of the table ${name}`,
    lists: /** @type {[string, string | Buffer][]} */ ([[name, readFileSync(join(fixtures, name))], ['b.txt', 'sale\n']]),
    load: [0],
    chooseColumn: true,
    page: {},
    cli: [],
  })),
];

describe('GO writes the bytes quorlen-cli writes', () => {
  /** @type {Awaited<ReturnType<typeof start>>} */
  let browser;
  /** @type {import('playwright-core').Page} */
  let page;
  before(async () => {
    browser = await start();
    ({ page } = await browser.open());
  });
  after(() => browser?.stop());

  for (const c of cases) {
    it(c.name, async () => {
      await clearPrivateFiles(page);
      await clearMessages(page);
      for (let n = 1; n <= 5; ++n) {
        const list = c.lists[n - 1];
        if (!list) {
          await typeColumn(page, n, '');
          await setUse(page, n, c.tickEmpty?.includes(n) ?? false);
        } else if (c.load?.includes(n - 1)) {
          await typeColumn(page, n, '');
          await page.locator('.column').nth(n - 1).locator('input[type=file]').setInputFiles({
            name: list[0], mimeType: 'application/octet-stream', buffer: Buffer.from(list[1]),
          });
          if (c.chooseColumn) await page.locator('#chooser-ok').click();
          await page.waitForFunction(
            (k) => /** @type {HTMLTextAreaElement} */ (document.getElementById(`keywords-${k}`)).value !== '', n);
        } else {
          await typeColumn(page, n, String(list[1]));
          await setUse(page, n, true);
        }
      }
      if (c.message) {
        const said = await messages(page);
        assert.ok(said.some((m) => c.message?.test(m)), said.join('\n'));
      }
      await choose(page, { ...c.page, target: 'private' });
      await page.getByRole('button', { name: 'GO' }).click();
      const end = await waitForMessage(page, ['Written:', 'Cancelled:', 'Cannot', 'A download']);
      assert.match(end, /^Written:/);
      for (const n of c.tickEmpty ?? []) assert.equal(await page.locator(`#use-${n}`).isChecked(), false);
      const expected = cliFiles(c.lists, c.cli, c.output ?? 'keywords.txt');
      const written = await privateFiles(page);
      assert.deepEqual([...written.keys()].sort(), [...expected.keys()].sort());
      for (const [name, bytes] of expected) assert.ok(bytes.equals(/** @type {Buffer} */ (written.get(name))), `${name} differs`);
    });
  }
});

describe('Cancel', () => {
  /** @type {Awaited<ReturnType<typeof start>>} */
  let browser;
  before(async () => {
    browser = await start();
  });
  after(() => browser?.stop());

  it('keeps every whole row written, the rows the command line writes first', async () => {
    const { page } = await browser.open();
    await clearPrivateFiles(page);
    // 10^9 rows: no machine writes them before the Escape below.
    const lists = [1, 2, 3].map((n) => /** @type {[string, string]} */ ([`${n}.txt`,
      Array.from({ length: 1000 }, (_, i) => `word${n}-${i}`).join('\n')]));
    for (const [n, [, text]] of lists.entries()) {
      await typeColumn(page, n + 1, text);
      await setUse(page, n + 1, true);
    }
    await choose(page, { target: 'private', output: 'big.txt' });
    await page.locator('#results').click();
    await page.keyboard.press('Control+Enter');
    await waitForText(page, '#go', 'Cancel');
    await page.waitForFunction(() => !/^Done: 0%$/.test(document.getElementById('done')?.textContent ?? ''), null, {
      timeout: 120_000,
    });
    await page.keyboard.press('Escape');
    const end = await waitForMessage(page, ['Cancelled:', 'Written:', 'Cannot']);
    const match = /^Cancelled: (\d+) of 1000000000 rows are in big\.txt\.$/.exec(end);
    assert.ok(match, end);
    const rows = Number(match[1]);
    await waitForText(page, '#go', 'GO');

    const file = await page.evaluate(async () => {
      const folder = await navigator.storage.getDirectory();
      const bytes = new Uint8Array(await (await (await folder.getFileHandle('big.txt')).getFile()).arrayBuffer());
      let lines = 0;
      for (const b of bytes) if (b === 10) ++lines;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return { size: bytes.length, lines, tail: [...bytes.subarray(-2)], sha: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('') };
    });
    assert.ok(rows > 0);
    assert.equal(file.lines, rows);
    assert.deepEqual(file.tail, [13, 10]);
    assert.equal(cliPrefixSha(lists, file.size), file.sha);
  });
});
