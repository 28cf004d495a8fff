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

/**
 * The service worker's side of a streamed download: asks for a block, saves
 * it a moment later, asks again; or stops the download after `stopAfter`
 * blocks, as a person cancelling it in the browser does.
 * @param {MessagePort} port
 * @param {number} stopAfter
 */
function downloadSide(port, stopAfter) {
  /** @type {Buffer[]} */
  const chunks = [];
  let asked = 0;
  let overrun = false;
  const ended = new Promise((resolve) => {
    port.onmessage = ({ data }) => {
      if (data.end) {
        port.close();
        resolve('end');
        return;
      }
      chunks.push(Buffer.from(data.chunk));
      if (chunks.length > asked) overrun = true;
      setTimeout(() => {
        if (chunks.length < stopAfter) {
          ++asked;
          port.postMessage({ pull: true });
        } else {
          port.postMessage({ cancelled: true });
          port.close();
          resolve('cancelled');
        }
      }, 1);
    };
  });
  ++asked;
  port.postMessage({ pull: true });
  return { chunks, ended, overrun: () => overrun };
}

describe('writing a run into a streamed download', () => {
  /** @type {any} */
  let lists;
  before(async () => {
    q ??= await loadEngine();
    lists = new q.Lists();
    const column = Array.from({ length: 600 }, (_, i) => `keyword ${i}`).join('\n');
    for (const k of [0, 1]) {
      lists.setText(k, column);
      lists.setUsed(k, true);
    }
  });

  it('Cancel while the browser asks for nothing ends the wait; the block waiting is not written or counted', { timeout: 60_000 }, async () => {
    const run = new q.Run(lists, choices(), 'out.txt');
    const channel = new MessageChannel();
    /** @type {Buffer[]} */
    const chunks = [];
    const ended = new Promise((resolve) => {
      channel.port1.onmessage = ({ data }) => {
        if (data.end) resolve(undefined);
        else chunks.push(Buffer.from(data.chunk));
      };
    });
    channel.port1.postMessage({ pull: true }); // one block asked for, then none: a save dialog open
    /** @type {import('../src/run_writer.js').Control} */
    const control = { stop: false };
    const writing = writeRun(run, /** @type {any} */ ({ kind: 'download', port: channel.port2 }), 'out.txt', control, () => {});
    while (chunks.length === 0) await new Promise((resolve) => setTimeout(resolve, 5));
    control.stop = true;
    control.wake?.();
    const outcome = await writing;
    await ended;
    channel.port1.close();
    assert.equal(outcome.end, 'stopped');
    assert.equal(chunks.length, 1);
    const written = Buffer.concat(chunks).toString();
    assert.ok(written.endsWith('\r\n'));
    assert.equal(String(written.split('\r\n').length - 1), outcome.rows);
    run.delete();
  });

  const cases = [
    { name: 'every block, one asked for at a time, then the end', stopAfter: Infinity, stop: false, end: 'completed', side: 'end' },
    { name: 'the browser stopping the download fails the run with the rows it holds', stopAfter: 2, stop: false, end: 'failed', side: 'cancelled' },
    { name: 'Cancel before the first block still ends the download, empty', stopAfter: Infinity, stop: true, end: 'stopped', side: 'end' },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const run = new q.Run(lists, choices(), 'out.txt');
      const channel = new MessageChannel();
      const side = downloadSide(channel.port1, c.stopAfter);
      const outcome = await writeRun(run, /** @type {any} */ ({ kind: 'download', port: channel.port2 }), 'out.txt', { stop: c.stop }, () => {});
      assert.equal(await side.ended, c.side);
      assert.equal(outcome.end, c.end);
      assert.equal(side.overrun(), false, 'a block came unasked');
      const written = Buffer.concat(side.chunks).toString();
      assert.equal(String(written.split('\r\n').length - 1), outcome.rows);
      if (c.end === 'completed') assert.equal(outcome.rows, '360000');
      if (c.end === 'failed') {
        assert.equal(outcome.error, 'Cannot write file out.txt: the browser stopped the download');
        assert.equal(side.chunks.length, 2);
      }
      if (c.stop) assert.equal(written, '');
      else assert.ok(written.endsWith('\r\n'));
      run.delete();
    });
  }
});
