// A browser without File System Access (the pickers removed before the page
// loads): GO comes as a download, streamed through the page's service
// worker, the bytes quorlen-cli writes; Cancel leaves whole rows; and without
// a service worker the download held in memory, with its limit.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { cliFiles, cliPrefixSha, start } from './support/browser.js';
import { choose, setUse, typeColumn, waitForMessage, waitForText } from './support/page_actions.js';

const noPickers = 'delete window.showSaveFilePicker; delete window.showDirectoryPicker;';
const noServiceWorker = `${noPickers} delete Navigator.prototype.serviceWorker;`;

/** @param {number} n @param {number} count */
const column = (n, count) => Array.from({ length: count }, (_, i) => `word${n}-${i}`).join('\n');

/**
 * Runs GO and gives the download's name, bytes and the message the run ended with.
 * @param {import('playwright-core').Page} page
 */
async function goDownload(page) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60_000 }), page.getByRole('button', { name: 'GO' }).click()]);
  const path = await download.path();
  const end = await waitForMessage(page, ['Written:', 'Cancelled:', 'Cannot']);
  return { name: download.suggestedFilename(), bytes: readFileSync(path), end };
}

describe('a download written as the run goes', () => {
  /** @type {Awaited<ReturnType<typeof start>>} */
  let browser;
  before(async () => {
    browser = await start();
  });
  after(() => browser?.stop());

  const cases = [
    {
      name: 'a small CSV, its name not ASCII',
      lists: /** @type {[string, string][]} */ ([['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\n']]),
      page: { format: 'google-ads', campaign: 'Spring', adGroup: 'Shoes', matches: ['phrase'], output: 'Grün-ads.csv' },
      cli: ['--format=google-ads', '--campaign=Spring', '--ad-group=Shoes', '--match=phrase'],
      rows: 2,
    },
    {
      name: 'a run of many blocks',
      lists: /** @type {[string, string][]} */ ([['1.txt', column(1, 300)], ['2.txt', column(2, 200)], ['3.txt', column(3, 10)]]),
      page: { output: 'many.txt' },
      cli: [],
      rows: 600_000,
    },
  ];
  for (const c of cases) {
    it(`${c.name}: the bytes quorlen-cli writes`, async () => {
      const { page, errors } = await browser.open({}, noPickers);
      for (const [n, [, text]] of c.lists.entries()) {
        await typeColumn(page, n + 1, text);
        await setUse(page, n + 1, true);
      }
      await choose(page, { ...c.page, target: 'picker' });
      const asked = browser.server.asked.length;
      const got = await goDownload(page);
      assert.deepEqual(browser.server.asked.slice(asked), [], 'the download asks the server for nothing');
      const output = c.page.output;
      assert.equal(got.end, `Written: the download ${output} (${c.rows} rows).`);
      assert.equal(got.name, output);
      const expected = /** @type {Buffer} */ (cliFiles(c.lists, c.cli, output).get(output));
      assert.ok(expected.length > 0);
      assert.ok(got.bytes.equals(expected), `${got.bytes.length} bytes downloaded, ${expected.length} written by quorlen-cli`);
      assert.deepEqual(errors, []);
    });
  }

  it('Cancel ends the download after a whole row, the rows the command line writes first', async () => {
    const { page } = await browser.open({}, noPickers);
    // 10^9 rows: no machine writes them before the Escape below.
    const lists = [1, 2, 3].map((n) => /** @type {[string, string]} */ ([`${n}.txt`, column(n, 1000)]));
    for (const [n, [, text]] of lists.entries()) {
      await typeColumn(page, n + 1, text);
      await setUse(page, n + 1, true);
    }
    await choose(page, { target: 'picker', output: 'big.txt' });
    const downloading = page.waitForEvent('download', { timeout: 60_000 });
    await page.getByRole('button', { name: 'GO' }).click();
    await waitForText(page, '#go', 'Cancel');
    await page.waitForFunction(() => !/^Done: 0%$/.test(document.getElementById('done')?.textContent ?? ''), null, {
      timeout: 120_000,
    });
    await page.keyboard.press('Escape');
    const end = await waitForMessage(page, ['Cancelled:', 'Written:', 'Cannot']);
    const match = /^Cancelled: (\d+) of 1000000000 rows are in the download big\.txt\.$/.exec(end);
    assert.ok(match, end);
    const bytes = readFileSync(await (await downloading).path());
    let lines = 0;
    for (const b of bytes) if (b === 10) ++lines;
    assert.ok(lines > 0);
    assert.equal(lines, Number(match[1]));
    assert.deepEqual([...bytes.subarray(-2)], [13, 10]);
    assert.equal(cliPrefixSha(lists, bytes.length), createHash('sha256').update(bytes).digest('hex'));
  });
});

describe('a download held in memory', () => {
  /** @type {Awaited<ReturnType<typeof start>>} */
  let browser;
  before(async () => {
    browser = await start();
  });
  after(() => browser?.stop());

  it('without a service worker: the bytes quorlen-cli writes', async () => {
    const { page } = await browser.open({}, noServiceWorker);
    const lists = /** @type {[string, string][]} */ ([['a.txt', 'red\nblue\n'], ['b.txt', 'shoes\nhat\n']]);
    for (const [n, [, text]] of lists.entries()) await typeColumn(page, n + 1, text);
    await choose(page, { target: 'download', output: 'kept.txt' });
    const got = await goDownload(page);
    assert.equal(got.end, 'Written: kept.txt (4 rows).');
    assert.ok(got.bytes.equals(/** @type {Buffer} */ (cliFiles(lists, [], 'kept.txt').get('kept.txt'))));
  });

  const refusals = [
    { name: 'one file', init: noServiceWorker, split: 0, message: /^This browser cannot stream a download, so it is held in memory until the run ends, and this run writes \d+ bytes, more than the 536870912 a download may hold here/ },
    // Split files are downloads held in memory even where one file streams.
    { name: 'split files', init: noPickers, split: 1000000, message: /^Split files are written as the run goes only into a folder you pick \(Chrome, Edge\); here they are held in memory until the run ends, and this run writes \d+ bytes, more than the 536870912/ },
  ];
  for (const c of refusals) {
    it(`refuses ${c.name} above its limit, saying why`, async () => {
      const { page } = await browser.open({}, c.init);
      for (const n of [1, 2, 3]) {
        await typeColumn(page, n, column(n, 1000));
        await setUse(page, n, true);
      }
      await choose(page, { target: 'picker', split: c.split });
      await page.getByRole('button', { name: 'GO' }).click();
      assert.match(await waitForMessage(page, ['This browser cannot stream', 'Split files are written']), c.message);
      await waitForText(page, '#go', 'GO');
    });
  }
});
