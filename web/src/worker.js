// The page's worker: holds the engine (WebAssembly) and runs GO, so the page
// stays live however long a run takes. Every figure and message comes from
// the engine; this file only moves bytes and messages.
//
// Messages in: {id, op, ...}; answers: {id, ok, value} or {id, ok: false,
// error}. A run also posts {op: 'progress', text} and ends with its answer.
import createQuorlen from './quorlen-web.mjs';
import { whenFree, writeRun } from './run_writer.js';

/** @type {Promise<any>} */
const engine = createQuorlen();
/** @type {any} */
let lists = null;
/** @type {import('./run_writer.js').Control | null} */
let running = null;

// Each op calls the engine synchronously (q is the loaded module), so a
// call let in between two blocks ends before the next block is formed.
/** @type {Record<string, (message: any, q: any) => any>} */
const ops = {
  setText({ column, text }) {
    return lists.setText(column, text);
  },
  loadFile({ column, bytes, name }) {
    return { notes: lists.loadFile(column, new Uint8Array(bytes), name), text: lists.text(column) };
  },
  tidy({ column, rule }) {
    return lists.tidy(column, rule);
  },
  setUsed({ column, used }) {
    lists.setUsed(column, used);
  },
  counts() {
    const counts = [];
    for (let k = 0; k < 5; ++k) counts.push(lists.lineCount(k));
    return { counts, results: lists.resultsText() };
  },
  openTable({ bytes, name }, q) {
    const table = new q.Table(new Uint8Array(bytes), name);
    try {
      const heads = table.columns(true);
      const plain = table.columns(false);
      /** @type {string[]} */
      const notes = table.notes();
      return { notes, heads, plain, id: keepTable(table) };
    } catch (e) {
      table.delete();
      throw e;
    }
  },
  tableColumn({ table, firstRowHoldsNames, column }) {
    const held = tables.get(table);
    if (!held) throw new Error('the table is no longer open');
    return held.column(firstRowHoldsNames, column);
  },
  closeTable({ table }) {
    tables.get(table)?.delete();
    tables.delete(table);
  },
  copiedColumns({ text }, q) {
    return q.copiedColumns(text);
  },
  isTableName({ name }, q) {
    return q.isTableName(name);
  },
  figures({ choices, output }, q) {
    return q.figures(lists, choices, output);
  },
  plan({ choices, output }, q) {
    const run = new q.Run(lists, choices, output);
    try {
      return { rows: run.totalRows(), bytes: run.totalBytes(), files: run.fileCount() };
    } finally {
      run.delete();
    }
  },
  async run({ choices, output, target }, q) {
    if (running) throw new Error('a run is under way');
    const run = new q.Run(lists, choices, output);
    running = { stop: false };
    const control = running;
    try {
      return await writeRun(run, target, output, control, (text) => self.postMessage({ op: 'progress', text }));
    } finally {
      running = null;
      run.delete();
    }
  },
  cancel() {
    if (!running) return;
    running.stop = true;
    running.wake?.(); // a write waiting for the browser to ask for a block
  },
};

/** @type {Map<number, any>} */
const tables = new Map();
let nextTable = 1;
/** @param {any} table */
function keepTable(table) {
  const id = nextTable++;
  tables.set(id, table);
  return id;
}

self.onmessage = async (event) => {
  const { id, op } = event.data;
  try {
    const q = await engine;
    lists ??= new q.Lists();
    const handler = ops[op];
    if (!handler) throw new Error(`unknown request ${op}`);
    // A run owns the engine while it writes a block; cancel and the run
    // itself need no wait.
    const value = op === 'cancel' || op === 'run' ? await handler(event.data, q) : await whenFree(() => handler(event.data, q));
    self.postMessage({ id, ok: true, value });
  } catch (e) {
    self.postMessage({ id, ok: false, error: e instanceof Error ? e.message : String(e) });
  }
};
