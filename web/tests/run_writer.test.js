// The worker's writing loop over the engine's blocks, with writables that
// fail or a run that is cancelled: what reaches the file is whole rows, and
// the outcome counts them.
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { writeRun } from '../src/run_writer.js';
import { choices, loadEngine } from './support/engine_module.js';

/** @type {any} */
let q;

/**
 * A folder whose files keep what is written to them; a write fails when
 * `failAt` says so.
 * @param {(file: string, write: number) => boolean} failAt
 */
function folder(failAt = () => false) {
  /** @type {Map<string, Buffer[]>} */
  const files = new Map();
  let writes = 0;
  return {
    files,
    /** @param {string} name */
    async getFileHandle(name) {
      return {
        async createWritable() {
          /** @type {Buffer[]} */
          const parts = [];
          files.set(name, parts);
          return {
            /** @param {Uint8Array} chunk */
            async write(chunk) {
              if (failAt(name, ++writes)) throw new Error('No space left on device');
              parts.push(Buffer.from(chunk));
            },
            async close() {},
          };
        },
      };
    },
  };
}

/** @param {Buffer[]} parts */
const text = (parts) => Buffer.concat(parts).toString();

describe('writing a run', () => {
  /** @type {any} */
  let lists;
  before(async () => {
    q = await loadEngine();
    lists = new q.Lists();
    const column = Array.from({ length: 600 }, (_, i) => `keyword ${i}`).join('\n');
    for (const k of [0, 1]) {
      lists.setText(k, column);
      lists.setUsed(k, true);
    }
  });

  const cases = [
    {
      name: 'a write that fails keeps the blocks before it and counts their rows',
      split: 0,
      failAt: (/** @type {string} */ _f, /** @type {number} */ n) => n === 3,
      stopAfter: Infinity,
      end: 'failed',
      error: /^Cannot write file out\.txt: No space left on device$/,
    },
    {
      name: 'a failure in a later split file names that file',
      split: 100000,
      failAt: (/** @type {string} */ f) => f === 'out-0003.txt',
      stopAfter: Infinity,
      end: 'failed',
      error: /^Cannot write file out-0003\.txt: /,
    },
    { name: 'Cancel ends after the block under way', split: 0, failAt: () => false, stopAfter: 2, end: 'stopped' },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const run = new q.Run(lists, choices({ splitRows: c.split }), 'out.txt');
      const target = folder(c.failAt);
      const control = { stop: false };
      let shown = 0;
      const outcome = await writeRun(run, /** @type {any} */ ({ kind: 'folder', folder: target }), 'out.txt', control, () => {
        if (++shown >= c.stopAfter) control.stop = true;
      });
      assert.equal(outcome.end, c.end);
      if (c.error) assert.match(String(outcome.error), c.error);
      const written = [...target.files.values()].map(text).join('');
      // Whole rows only, as many as the outcome says, each file ending at a row's end.
      assert.equal(String(written.split('\r\n').length - 1), outcome.rows);
      for (const parts of target.files.values()) if (parts.length) assert.ok(text(parts).endsWith('\r\n'));
      assert.ok(Number(outcome.rows) > 0 && Number(outcome.rows) < 360000, outcome.rows);
      assert.deepEqual(outcome.files, [...target.files.keys()]);
      run.delete();
    });
  }
});
