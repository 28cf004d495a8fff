// The binding in node: a run handed out in blocks of whole rows, its
// counts and files, as the worker relies on them.
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { choices, loadEngine } from './support/engine_module.js';

/** @type {any} */
let q;

/** @param {string[]} texts */
function listsOf(texts) {
  const lists = new q.Lists();
  texts.forEach((t, k) => {
    lists.setText(k, t);
    lists.setUsed(k, true);
  });
  return lists;
}

/**
 * Every block of a run, copied, with what the run said after each.
 * @param {any} run
 */
function blocks(run) {
  const out = [];
  for (;;) {
    const view = run.next();
    if (view.length === 0) return out;
    out.push({ bytes: Buffer.from(view), file: run.blockFile(), before: run.rowsBeforeBlock(), handed: run.rowsHanded() });
  }
}

/** @param {Buffer} b */
const rowsIn = (b) => b.toString('latin1').split('\r\n').length - 1;

describe('the binding', () => {
  before(async () => {
    q = await loadEngine();
  });

  it('hands out a run in blocks that end at row ends, counting rows as it goes', () => {
    const column = Array.from({ length: 700 }, (_, i) => `keyword number ${i}`).join('\n');
    const lists = listsOf([column, column]);
    const run = new q.Run(lists, choices(), 'out.txt');
    const all = blocks(run);
    assert.ok(all.length > 2, 'more than one block');
    let rows = 0;
    for (const b of all) {
      assert.equal(b.bytes.subarray(-2).toString(), '\r\n');
      assert.equal(b.before, String(rows));
      rows += rowsIn(b.bytes);
      assert.equal(b.handed, String(rows));
    }
    assert.equal(String(rows), run.totalRows());
    assert.equal(String(all.reduce((n, b) => n + b.bytes.length, 0)), run.totalBytes());
    assert.equal(run.doneText(), 'Done: 100%');
    assert.equal(run.fileCount(), 1);
    assert.equal(run.fileName(1), '');
    run.delete();
    lists.delete();
  });

  it("splits into numbered files without a block crossing one, each later file with the file's header", () => {
    const lists = listsOf(['a\nb\nc\n', 'x\ny\n']);
    const run = new q.Run(lists, choices({ format: 'google-ads', campaign: 'C', adGroup: 'G', splitRows: 4 }), 'ads.csv');
    assert.equal(run.fileCount(), 2);
    assert.deepEqual([run.fileName(1), run.fileName(2)], ['ads-0001.csv', 'ads-0002.csv']);
    const all = blocks(run);
    const files = [1, 2].map((n) => Buffer.concat(all.filter((b) => b.file === n).map((b) => b.bytes)).toString());
    const header = files[0].split('\r\n')[0];
    for (const text of files) assert.ok(text.startsWith(`${header}\r\n`), text);
    assert.equal(rowsIn(Buffer.from(files[0])), 1 + 4); // the header and 4 rows
    assert.equal(rowsIn(Buffer.from(files[1])), 1 + 2);
    run.delete();
    lists.delete();
  });

  it("refuses in the engine's words what a file cannot take", () => {
    const lists = listsOf(['a\n', 'b\n']);
    const refused = [
      [{ format: 'google-ads', adGroup: 'G' }, /needs a campaign/],
      [{ format: 'lines', matches: 'broad', prefix: '+' }, /prefix/],
      [{ format: 'google-ads', campaign: 'C', adGroupColumn: 4 }, /Keywords 4/],
      [{ format: 'google-ads', campaign: '=SUM(A1)', adGroup: 'G' }, /Error: the campaign /],
      // Both columns only name, so no keyword is left.
      [{ format: 'google-ads', campaignColumn: 1, adGroupColumn: 2, namesOnly: true }, /every list only names campaigns or ad groups/],
    ];
    for (const [c, says] of refused) {
      assert.throws(() => new q.Run(lists, choices(c), 'out.csv'), says);
      assert.throws(() => q.figures(lists, choices(c), 'out.csv'), says);
    }
    lists.delete();
    // Text the platform refuses, named by its column and line.
    const commas = listsOf(['ok\nsale, now\n', 'b\n']);
    assert.throws(() => new q.Run(commas, choices({ format: 'google-ads', campaign: 'C', adGroup: 'G' }), 'o.csv'),
      /Error: Keywords 1 line 2: /);
    commas.delete();
  });

  it('refuses over-full ad groups unless told to write them, and counts them either way', () => {
    const many = Array.from({ length: 150 }, (_, i) => `w${i}`).join('\n');
    const lists = listsOf([many, many]);
    const c = { format: 'google-ads', campaign: 'C', adGroup: 'G' };
    assert.throws(() => new q.Run(lists, choices(c), 'o.csv'), /Write over-full ad groups anyway/);
    new q.Run(lists, choices({ ...c, overfullAnyway: true }), 'o.csv').delete();
    const f = q.figures(lists, choices(c), 'o.csv');
    assert.deepEqual([f.rows, f.adGroups.adGroups, f.adGroups.overLimit, f.adGroups.largest, f.adGroups.pastLimit],
      ['22500', '1', '1', '22500', '2500']);
    lists.delete();
  });

  it('figures the limits and previews the first rows as the run writes them', () => {
    const long = 'x'.repeat(81);
    const lists = listsOf([`short\n${long}\none two three four five six seven eight nine ten eleven\n`, 'y\n']);
    const c = choices({ format: 'microsoft-ads', campaign: 'C', adGroup: 'G', matches: 'exact' });
    const f = q.figures(lists, c, 'o.csv');
    assert.deepEqual([f.rows, f.over80Chars, f.over10Words, f.overGoogle, f.over100Chars, f.breakingAny],
      ['3', '1', '1', '2', '0', '2']);
    const run = new q.Run(lists, c, 'o.csv');
    const written = Buffer.concat(blocks(run).map((b) => b.bytes)).toString();
    assert.equal(f.preview, written); // 3 rows: all of them, the head included
    run.delete();
    lists.delete();
  });

  it('reads a table and one of its columns as the window does', () => {
    const csv = new TextEncoder().encode('Campaign,Keyword\nA,red shoes\nA,\nB,blue hat\n');
    const table = new q.Table(csv, 'terms.csv');
    const columns = table.columns(true);
    assert.deepEqual(columns.columns.map((/** @type {any} */ c) => c.header), ['Campaign', 'Keyword']);
    assert.equal(columns.keywordColumn, 1);
    const read = table.column(true, 1);
    assert.equal(read.text, 'red shoes\nblue hat');
    assert.match(read.note, /1 empty cell/);
    table.delete();
    assert.throws(() => new q.Table(new TextEncoder().encode('not a zip'), 'broken.xlsx'), /broken\.xlsx/);
  });
});
