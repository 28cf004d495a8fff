// The bench's worker: the page's engine module and the page's writing loop
// (run_writer.js), timed here so no message between page and worker counts.
// Three ways a case goes through writeRun:
//   form   the engine's blocks into a writable that drops them
//   file   the engine's blocks into a file of the private storage (OPFS)
//   plain  as many bytes from one prepared block into such a file: the
//          ceiling of writing, with no forming at all
// Messages in: {id, op, ...}; answers: {id, ok, value} or {id, ok: false, error}.
import createQuorlen from '../src/quorlen-web.mjs';
import { writeRun } from '../src/run_writer.js';

const engine = createQuorlen();
/** @type {any} */
let lists = null;
const output = 'quorlen-page-bench.txt';

/** The largest block the engine handed out: the prepared block's size. */
let largestBlock = 0;

/** A file handle whose writable drops every block. */
const nullFile = {
  name: output,
  async createWritable() {
    return {
      /** @param {Uint8Array} block */
      async write(block) {
        if (block.length > largestBlock) largestBlock = block.length;
      },
      async close() {},
    };
  },
};

/**
 * A stand-in for the engine's Run that hands out `total` bytes of one
 * prepared block, `block` bytes at a time.
 * @param {number} total
 * @param {number} block
 */
function preparedRun(total, block) {
  const buffer = new Uint8Array(block).fill('k'.charCodeAt(0));
  let left = total;
  return {
    next() {
      const n = Math.min(left, block);
      left -= n;
      return buffer.subarray(0, n);
    },
    blockFile: () => 1,
    fileName: () => '',
    doneText: () => '',
    rowsHanded: () => '0',
    rowsBeforeBlock: () => '0',
  };
}

async function removeOutput() {
  const folder = await navigator.storage.getDirectory();
  await folder.removeEntry(output).catch(() => {});
}

/**
 * Seconds of writeRun over a run made beforehand (as BM_Form's sequence is).
 * @param {any} run
 * @param {any} target
 */
async function timed(run, target) {
  const control = { stop: false };
  const start = performance.now();
  const outcome = await writeRun(run, target, output, control, () => {});
  const seconds = (performance.now() - start) / 1000;
  if (outcome.end !== 'completed') throw new Error(outcome.error || `the run ${outcome.end}`);
  return seconds;
}

/** @type {Record<string, (message: any, q: any) => any>} */
const ops = {
  // The case's columns, each as the text of a keyword list.
  load({ columns }) {
    for (let k = 0; k < 5; ++k) {
      lists.setText(k, columns[k] ?? '');
      lists.setUsed(k, k < columns.length);
    }
    return columns.map((/** @type {string} */ _, /** @type {number} */ k) => lists.lineCount(k));
  },
  // Whole runs, as many as half a second takes (a run of these cases takes
  // a tenth of one): the mean seconds of one.
  async form({ choices }, q) {
    let passes = 0;
    let seconds = 0;
    let formed = { rows: '', bytes: '' };
    while (passes === 0 || seconds < 0.5) {
      const run = new q.Run(lists, choices, output);
      try {
        seconds += await timed(run, { kind: 'file', handle: nullFile });
        formed = { rows: run.rowsHanded(), bytes: run.totalBytes() };
      } finally {
        run.delete();
      }
      ++passes;
    }
    return { ...formed, seconds: seconds / passes, block: largestBlock };
  },
  async file({ choices }, q) {
    await removeOutput();
    const run = new q.Run(lists, choices, output);
    try {
      const seconds = await timed(run, { kind: 'private' });
      const written = (await (await (await navigator.storage.getDirectory()).getFileHandle(output)).getFile()).size;
      return { rows: run.rowsHanded(), bytes: String(written), seconds };
    } finally {
      run.delete();
      await removeOutput();
    }
  },
  async plain({ bytes, block }) {
    await removeOutput();
    try {
      const seconds = await timed(preparedRun(bytes, block), { kind: 'private' });
      const written = (await (await (await navigator.storage.getDirectory()).getFileHandle(output)).getFile()).size;
      return { rows: '0', bytes: String(written), seconds };
    } finally {
      await removeOutput();
    }
  },
};

self.onmessage = async (event) => {
  const { id, op } = event.data;
  try {
    const q = await engine;
    lists ??= new q.Lists();
    const handler = ops[op];
    if (!handler) throw new Error(`unknown request ${op}`);
    self.postMessage({ id, ok: true, value: await handler(event.data, q) });
  } catch (e) {
    self.postMessage({ id, ok: false, error: e instanceof Error ? e.message : String(e) });
  }
};
