// GO and Cancel: where the run writes, the run in the worker, "Done:" and
// how it ended.
import { outputName, runChoices, targetChoice } from './choices.js';
import { beginDownload, canStream } from './download_stream.js';
import { fail, tell } from './messages.js';

// A download the browser cannot stream is held in memory until the run ends.
const kDownloadLimit = 512 * 1024 * 1024;

/** @typedef {import('./run_writer.js').Target} Target */

export class Go {
  /**
   * @param {import('./engine_client.js').EngineClient} client
   * @param {import('./columns.js').Columns} columns
   */
  constructor(client, columns) {
    this.client = client;
    this.columns = columns;
    /** @type {'idle' | 'running' | 'stopping'} */
    this.state = 'idle';
    this.button = /** @type {HTMLButtonElement} */ (document.getElementById('go'));
    this.done = /** @type {HTMLOutputElement} */ (document.getElementById('done'));
    this.button.addEventListener('click', () => this.click());
    client.onProgress = (text) => {
      this.done.textContent = text;
    };
  }

  /** What a click on the button does now: GO, Cancel, or nothing while a
   * cancelled run finishes its block. */
  async click() {
    if (this.state === 'running') return this.cancel();
    if (this.state === 'stopping') return;
    this.setState('running'); // no second GO while this one asks for a file
    try {
      await this.go();
    } catch (e) {
      this.done.textContent = 'Done: 0%';
      fail(e);
    } finally {
      this.setState('idle');
    }
  }

  cancel() {
    if (this.state !== 'running') return;
    this.setState('stopping');
    this.client.call('cancel');
  }

  async go() {
    await this.columns.untickEmpty();
    const choices = runChoices();
    const output = outputName();
    /** @type {{rows: string, bytes: string, files: number}} */
    const plan = await this.client.call('plan', { choices, output });
    const target = await this.pickTarget(choices.splitRows > 0, output, plan);
    if (!target || this.state !== 'running') return;
    this.done.textContent = 'Done: 0%';
    if (target.kind === 'download') {
      const download = await beginDownload(output);
      try {
        /** @type {import('./run_writer.js').RunOutcome} */
        const outcome = await this.client.call('run', { choices, output, target: { kind: 'download', port: download.port } }, [download.port]);
        this.report(outcome, plan, 'the download ');
      } finally {
        download.ended();
      }
      return;
    }
    /** @type {import('./run_writer.js').RunOutcome} */
    const outcome = await this.client.call('run', { choices, output, target });
    this.report(outcome, plan);
  }

  /**
   * @param {boolean} split
   * @param {string} output
   * @param {{bytes: string}} plan
   * @returns {Promise<Target | {kind: 'download'} | null>} where to write; a
   *   download that streams gets its port once the browser has begun it
   */
  async pickTarget(split, output, plan) {
    let choice = targetChoice();
    const w = /** @type {any} */ (window);
    if (choice === 'picker') {
      try {
        if (split && w.showDirectoryPicker) return { kind: 'folder', folder: await w.showDirectoryPicker({ mode: 'readwrite' }) };
        if (!split && w.showSaveFilePicker) return { kind: 'file', handle: await w.showSaveFilePicker({ suggestedName: output }) };
      } catch (e) {
        if (e instanceof DOMException && e.name === 'AbortError') return null;
        throw e;
      }
      choice = 'download';
      if (split) tell('This browser cannot write into a folder you pick: the split files come as downloads, one per file, when the run ends.');
      else tell('This browser cannot write to a file you pick: the output comes as a download.');
    }
    if (choice === 'private') return { kind: 'private' };
    // A download streams as the run goes where the browser lets a service
    // worker answer it; split files would be one download each, which
    // browsers hold back or ask about one by one, so they stay in memory.
    if (!split && (await canStream())) return { kind: 'download' };
    if (Number(plan.bytes) > kDownloadLimit) {
      fail(
        split
          ? `Split files are written as the run goes only into a folder you pick (Chrome, Edge); here they are held in ` +
              `memory until the run ends, and this run writes ${plan.bytes} bytes, more than the ${kDownloadLimit} they may ` +
              `hold: set Split to 0 for one download written as the run goes, or write to the browser's private storage.`
          : `This browser cannot stream a download, so it is held in memory until the run ends, and this run writes ` +
              `${plan.bytes} bytes, more than the ${kDownloadLimit} a download may hold here: write to a file you pick ` +
              `(Chrome, Edge), or split the run.`,
      );
      return null;
    }
    return { kind: 'memory', limit: kDownloadLimit };
  }

  /**
   * @param {import('./run_writer.js').RunOutcome} outcome
   * @param {{rows: string}} plan
   * @param {string} [kind] said before the file's name
   */
  report(outcome, plan, kind = '') {
    const files = outcome.files.length > 1 ? `${outcome.files[0]} to ${outcome.files[outcome.files.length - 1]}` : outcome.files[0] ?? '';
    const where = files && `${kind}${files}`;
    if (outcome.end === 'failed') {
      this.done.textContent = 'Done: 0%';
      fail(`${outcome.error.replace(/\.?$/, '.')} ${outcome.rows} of ${plan.rows} rows are in ${where || 'no file'}.`);
    } else if (outcome.end === 'stopped') {
      tell(`Cancelled: ${outcome.rows} of ${plan.rows} rows are in ${where || 'no file'}.`);
    } else {
      tell(`Written: ${where} (${outcome.rows} rows).`);
    }
    for (const blob of outcome.blobs ?? []) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = blob instanceof File ? blob.name : 'keywords.txt';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
    }
  }

  /** @param {'idle' | 'running' | 'stopping'} state */
  setState(state) {
    this.state = state;
    this.button.textContent = state === 'idle' ? 'GO' : 'Cancel';
    document.body.dataset.run = state;
  }
}
