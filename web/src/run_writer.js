// Writes a run block by block into files the user picked (File System
// Access), into the browser's private storage (OPFS; the tests read it
// back), into a streamed download (a service worker's response, fed through
// a MessagePort), or into memory for a download: one path for all, a
// writable per file. The block handed out by the engine is a view into its memory,
// written without a copy and awaited before the next is asked for; not
// asking again is Cancel, so a file always ends at a row's end.

/**
 * @typedef {{write(chunk: Uint8Array): Promise<void>, close(): Promise<void>}} Writable
 * @typedef {{kind: 'file', handle: FileSystemFileHandle}
 *   | {kind: 'folder', folder: FileSystemDirectoryHandle}
 *   | {kind: 'private'}
 *   | {kind: 'download', port: MessagePort}
 *   | {kind: 'memory', limit: number}} Target
 * @typedef {{stop: boolean, wake?: () => void}} Control
 * @typedef {{end: 'completed' | 'stopped' | 'failed', rows: string, files: string[],
 *   error?: string, blobs?: Blob[]}} RunOutcome
 */

/** Engine calls that wait for the block under way: a call that grew the
 * engine's memory would move the bytes being written. */
/** @type {Array<() => void>} */
const betweenBlocks = [];
let writing = false;

/**
 * Runs fn now, or between two blocks when a run is writing one.
 * @template T
 * @param {() => T} fn
 * @returns {Promise<T>}
 */
export function whenFree(fn) {
  if (!writing) return Promise.resolve().then(fn);
  return new Promise((resolve, reject) => {
    betweenBlocks.push(() => {
      try {
        resolve(fn());
      } catch (e) {
        reject(e);
      }
    });
  });
}

function runWaiting() {
  while (betweenBlocks.length > 0) betweenBlocks.shift()?.();
}

/**
 * A writable for one file of the run.
 * @param {Target} target
 * @param {string} name
 * @param {Blob[]} blobs where memory files end up
 * @param {Control} control
 * @returns {Promise<Writable>}
 */
async function open(target, name, blobs, control) {
  switch (target.kind) {
    case 'file':
      return target.handle.createWritable({ keepExistingData: false });
    case 'folder': {
      const handle = await target.folder.getFileHandle(name, { create: true });
      return handle.createWritable({ keepExistingData: false });
    }
    case 'private': {
      const folder = await navigator.storage.getDirectory();
      const handle = await folder.getFileHandle(name, { create: true });
      return handle.createWritable({ keepExistingData: false });
    }
    case 'download':
      return streamed(target.port, control);
    case 'memory': {
      /** @type {Uint8Array[]} */
      const parts = [];
      return {
        // The view is the engine's memory: a copy is kept.
        async write(chunk) {
          parts.push(chunk.slice());
        },
        async close() {
          blobs.push(new File(parts, name));
        },
      };
    }
  }
  throw new Error('no place to write to');
}

/** Thrown by a write that Cancel ended before its block went anywhere. */
const notWritten = Symbol('not written');

/**
 * A writable over the download stream's port (download_stream_sw.js): a
 * block goes only when the stream has asked for one, so at most a block or
 * two wait while the browser saves; the view is copied, as the engine reuses
 * its memory, and the copy handed over without another. A browser may not
 * ask for a while (its own save dialog): Cancel then ends the wait, and
 * the block waiting is not written.
 * @param {MessagePort} port
 * @param {Control} control
 * @returns {Writable}
 */
function streamed(port, control) {
  let asked = 0;
  let cancelled = false;
  /** @type {(() => void) | null} */
  let wake = null;
  port.onmessage = ({ data }) => {
    if (data?.pull) ++asked;
    if (data?.cancelled) cancelled = true;
    wake?.();
  };
  control.wake = () => wake?.();
  return {
    async write(chunk) {
      while (asked === 0 && !cancelled && !control.stop) await new Promise((resolve) => (wake = () => resolve(undefined)));
      wake = null;
      if (cancelled) throw new Error('the browser stopped the download');
      if (asked === 0) throw notWritten;
      --asked;
      const copy = chunk.slice();
      port.postMessage({ chunk: copy }, [copy.buffer]);
    },
    async close() {
      if (!cancelled) port.postMessage({ end: true });
      port.close();
    },
  };
}

/**
 * Writes every block of `run` (the engine's Run) into the target, until the
 * end or until control.stop is set.
 * @param {any} run
 * @param {Target} target
 * @param {string} output the name of the file, or of the split files' set
 * @param {Control} control set stop, then call wake if set, to cancel
 * @param {(text: string) => void} progress the engine's "Done: …" text, as it changes
 * @returns {Promise<RunOutcome>}
 */
export async function writeRun(run, target, output, control, progress) {
  /** @type {string[]} */
  const files = [];
  /** @type {Blob[]} */
  const blobs = [];
  /** @type {Writable | null} */
  let writer = null;
  let file = 0;
  let shown = '';
  /** @param {number} n */
  const nameOf = (n) => run.fileName(n) || output;
  /** @type {RunOutcome['end']} */
  let end = 'completed';
  let error = '';
  let unwritten = false; // the last block handed out went nowhere
  writing = true;
  try {
    for (;;) {
      if (control.stop) {
        end = 'stopped';
        break;
      }
      const view = run.next();
      if (view.length === 0) break;
      const n = run.blockFile();
      if (n !== file) {
        if (writer) await writer.close();
        writer = null;
        const name = target.kind === 'file' ? target.handle.name : nameOf(n);
        try {
          writer = await open(target, name, blobs, control);
        } catch (e) {
          end = 'failed';
          error = `Cannot create file ${name}: ${reasonOf(e)}`;
          break;
        }
        files.push(name);
        file = n;
      }
      try {
        await /** @type {Writable} */ (writer).write(view);
      } catch (e) {
        if (e === notWritten) {
          end = 'stopped';
          unwritten = true;
          break;
        }
        end = 'failed';
        error = `Cannot write file ${files[files.length - 1]}: ${reasonOf(e)}`;
        break;
      }
      runWaiting();
      const text = run.doneText();
      if (text !== shown) progress((shown = text));
    }
    // A run of no rows still leaves its (empty) file, and a download the
    // browser has begun always ends.
    if (file === 0 && (end === 'completed' || target.kind === 'download')) {
      const name = target.kind === 'file' ? target.handle.name : nameOf(1);
      writer = await open(target, name, blobs, control);
      files.push(name);
    }
    if (writer) await writer.close();
  } catch (e) {
    end = 'failed';
    error = error || reasonOf(e);
    // The download keeps the whole rows it has, as a file would.
    if (target.kind === 'download') target.port.postMessage({ end: true });
  } finally {
    writing = false;
    runWaiting();
  }
  const rows = end === 'failed' || unwritten ? run.rowsBeforeBlock() : run.rowsHanded();
  return { end, rows, files, error, blobs: target.kind === 'memory' ? blobs : undefined };
}

/** @param {unknown} e */
function reasonOf(e) {
  return e instanceof Error ? e.message : String(e);
}
