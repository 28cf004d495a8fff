// The five keyword columns: text boxes, Use boxes, Load (a file input and
// drag and drop), Clear, and each column's line count. The worker's engine
// holds the lines; a column's text reaches it shortly after each edit.
import { chooseTableColumn } from './table_chooser.js';
import { fail, tell } from './messages.js';

export const kColumns = 5;

/**
 * @param {number} n
 * @param {string} one
 * @param {string} many
 * @param {string} [before]
 */
const counted = (n, one, many, before = '') => `${before}${n.toLocaleString('en')} ${n === 1 ? one : many}`;

/**
 * @typedef {{box: HTMLTextAreaElement, use: HTMLInputElement, count: HTMLElement,
 *   file: HTMLInputElement, root: HTMLElement, sync: Promise<void>, timer: number}} Column
 */

export class Columns {
  /**
   * @param {import('./engine_client.js').EngineClient} client
   * @param {HTMLElement} host
   * @param {(results: string) => void} showResults
   */
  constructor(client, host, showResults) {
    this.client = client;
    this.showResults = showResults;
    /** @type {Column[]} */
    this.columns = [];
    for (let k = 0; k < kColumns; ++k) this.columns.push(this.build(host, k));
    // The column last focused: buttons outside the columns (Paste columns)
    // act on it.
    this.lastFocused = 0;
    host.addEventListener('focusin', () => {
      const k = this.columns.findIndex((c) => c.root.contains(document.activeElement));
      if (k >= 0) this.lastFocused = k;
    });
    // Columns 1 and 2 take part from the start, as in the window.
    this.columns[0].use.checked = true;
    this.columns[1].use.checked = true;
    this.ready = Promise.all(this.columns.map((c, k) => this.client.call('setUsed', { column: k, used: c.use.checked })))
      .then(() => this.refresh());
  }

  /**
   * @param {HTMLElement} host
   * @param {number} k
   * @returns {Column}
   */
  build(host, k) {
    const n = k + 1;
    const root = document.createElement('div');
    root.className = 'column';
    root.innerHTML = `
      <div class="bar">
        <input type="checkbox" id="use-${n}" aria-describedby="use-${n}-what"><label for="use-${n}">Use</label>
        <span id="use-${n}-what" class="hidden">Use column ${n} in the combinations</span>
        <button type="button" class="load" aria-label="Load into column ${n}">Load…</button>
        <button type="button" class="clear" aria-label="Clear column ${n}">Clear</button>
        <select class="tidy" aria-label="Tidy column ${n}">
          <option value="">Tidy…</option>
          <option value="trim">Trim spaces</option>
          <option value="lower">Lower case</option>
          <option value="unique">Remove duplicate lines</option>
          <option value="platform-unique">Remove duplicates as the ad platforms see them</option>
          <option value="notation">Remove match-type notation</option>
          <option value="sort">Sort A to Z</option>
        </select>
      </div>
      <textarea id="keywords-${n}" aria-label="Keywords ${n}" spellcheck="false" autocomplete="off"></textarea>
      <span class="count" id="count-${n}">0 lines</span>
      <input type="file" class="hidden" tabindex="-1" aria-hidden="true" multiple>`;
    host.append(root);
    /** @type {Column} */
    const column = {
      root,
      box: /** @type {HTMLTextAreaElement} */ (root.querySelector('textarea')),
      use: /** @type {HTMLInputElement} */ (root.querySelector('input[type=checkbox]')),
      count: /** @type {HTMLElement} */ (root.querySelector('.count')),
      file: /** @type {HTMLInputElement} */ (root.querySelector('input[type=file]')),
      sync: Promise.resolve(),
      timer: 0,
    };
    column.box.addEventListener('input', () => this.edited(k));
    column.use.addEventListener('change', () => this.setUsed(k, column.use.checked));
    root.querySelector('.load')?.addEventListener('click', () => this.load(k));
    root.querySelector('.clear')?.addEventListener('click', () => this.clear(k));
    const tidy = /** @type {HTMLSelectElement} */ (root.querySelector('.tidy'));
    tidy.addEventListener('change', () => {
      const rule = tidy.value;
      tidy.value = '';
      if (rule) this.tidy(k, rule).catch(fail);
    });
    column.file.addEventListener('change', () => {
      const files = [...(column.file.files ?? [])];
      column.file.value = '';
      this.loadFiles(k, files);
    });
    root.addEventListener('dragover', (event) => {
      if (event.dataTransfer?.types.includes('Files')) {
        event.preventDefault();
        root.classList.add('drop');
      }
    });
    root.addEventListener('dragleave', () => root.classList.remove('drop'));
    root.addEventListener('drop', (event) => {
      root.classList.remove('drop');
      const files = [...(event.dataTransfer?.files ?? [])];
      if (files.length === 0) return; // dropped text goes into the box as text
      event.preventDefault();
      this.loadFiles(k, files);
    });
    return column;
  }

  /** The column whose text box or Use box has the focus, else the first. */
  focusedColumn() {
    const k = this.columns.findIndex((c) => c.root.contains(document.activeElement));
    return k < 0 ? 0 : k;
  }

  /** @param {number} k */
  load(k) {
    this.columns[k].file.click();
  }

  /** @param {number} k */
  edited(k) {
    const column = this.columns[k];
    clearTimeout(column.timer);
    column.timer = window.setTimeout(() => this.sendText(k), 150);
  }

  /** @param {number} k */
  sendText(k) {
    const column = this.columns[k];
    clearTimeout(column.timer);
    column.timer = 0;
    const text = column.box.value;
    column.sync = column.sync
      .then(() => this.client.call('setText', { column: k, text }))
      .then((notes) => notes.forEach((/** @type {string} */ note) => tell(`Keywords ${k + 1}: ${note}`)))
      .catch(fail)
      .then(() => this.refresh());
  }

  /** Every edit sent to the engine. */
  async flush() {
    this.columns.forEach((c, k) => c.timer && this.sendText(k));
    await Promise.all(this.columns.map((c) => c.sync));
  }

  /**
   * @param {number} k
   * @param {boolean} used
   */
  setUsed(k, used) {
    const column = this.columns[k];
    column.use.checked = used;
    column.sync = column.sync
      .then(() => this.client.call('setUsed', { column: k, used }))
      .catch(fail)
      .then(() => this.refresh());
    return column.sync;
  }

  /**
   * A tidy entry on column k: the engine's rules on the lines' bytes, as
   * quorlen-cli's --trim, --lower, --unique, --unique=platform and
   * --strip-notation make them; Sort in the page's language's order.
   * @param {number} k
   * @param {string} rule
   */
  async tidy(k, rule) {
    await this.flush();
    const column = this.columns[k];
    let summary;
    if (rule === 'sort') {
      const lines = column.box.value.split('\n');
      const last = lines.length > 1 && lines[lines.length - 1] === '' ? lines.pop() : undefined;
      const collator = new Intl.Collator(undefined, { sensitivity: 'variant' });
      const order = lines.map((_, i) => i).sort((a, b) => collator.compare(lines[a], lines[b]) || a - b);
      const moved = order.filter((from, to) => from !== to).length;
      column.box.value = [...order.map((i) => lines[i]), ...(last === undefined ? [] : [''])].join('\n');
      this.sendText(k);
      summary = counted(moved, 'line moved', 'lines moved', 'Sorted A to Z: ');
    } else {
      const answer = await this.client.call('tidy', { column: k, rule });
      column.box.value = answer.text;
      await this.refresh();
      summary =
        answer.trimmed ? counted(answer.trimmed, 'line trimmed', 'lines trimmed')
        : answer.lowered ? counted(answer.lowered, 'line changed to lower case', 'lines changed to lower case')
        : answer.unmarked ? counted(answer.unmarked, 'line without its match-type notation', 'lines without their match-type notation')
        : answer.dropped ? counted(answer.dropped, 'duplicate line removed', 'duplicate lines removed')
        : 'nothing changed';
    }
    tell(`Keywords ${k + 1}: ${summary}`);
  }

  /**
   * Cells copied from a spreadsheet, one column of them a column of the
   * page from the last focused one to the right, each Use box ticked.
   * @param {string} copied
   */
  async pasteColumns(copied) {
    /** @type {{text: string, emptyCells: number}[] | null} */
    const pasted = await this.client.call('copiedColumns', { text: copied });
    if (!pasted) {
      fail('The clipboard holds no cells copied from a spreadsheet (no tab between cells): paste it into a column instead.');
      return;
    }
    const first = this.lastFocused;
    const fitting = pasted.slice(0, kColumns - first);
    for (const [i, column] of fitting.entries()) {
      this.columns[first + i].box.value = column.text;
      this.sendText(first + i);
      this.setUsed(first + i, true);
      const notes = [];
      if (column.emptyCells) notes.push(`${counted(column.emptyCells, 'empty cell', 'empty cells')} left out`);
      const left = i === 0 ? pasted.length - fitting.length : 0;
      if (left) notes.push(`${counted(left, 'more column', 'more columns')} on the clipboard left out: column ${kColumns} is the last`);
      if (notes.length) tell(`Keywords ${first + i + 1}: ${notes.join('; ')}`);
    }
    await this.flush();
    await this.refresh();
  }

  /** @param {number} k */
  clear(k) {
    this.columns[k].box.value = '';
    this.sendText(k);
  }

  async refresh() {
    /** @type {{counts: number[], results: string}} */
    const answer = await this.client.call('counts');
    answer.counts.forEach((n, k) => {
      this.columns[k].count.textContent = `${n} ${n === 1 ? 'line' : 'lines'}`;
    });
    this.showResults(answer.results);
    return answer.counts;
  }

  /** Columns ticked but empty are unticked, as GO does in the window. */
  async untickEmpty() {
    await this.flush();
    const counts = await this.refresh();
    await Promise.all(counts.map((n, k) => (n === 0 && this.columns[k].use.checked ? this.setUsed(k, false) : null)));
  }

  /**
   * Files into column k and the ones to its right.
   * @param {number} k
   * @param {File[]} files
   */
  async loadFiles(k, files) {
    const beyond = files.slice(kColumns - k);
    if (beyond.length > 0)
      fail(`Only ${kColumns - k} of the files fit in the columns from ${k + 1} on; not loaded: ${beyond.map((f) => f.name).join(', ')}`);
    for (const [i, file] of files.slice(0, kColumns - k).entries()) await this.loadFile(k + i, file);
  }

  /**
   * @param {number} k
   * @param {File} file
   */
  async loadFile(k, file) {
    const column = this.columns[k];
    try {
      const bytes = await file.arrayBuffer();
      let text;
      if (await this.client.call('isTableName', { name: file.name })) {
        text = await this.loadTable(k, bytes, file.name);
        if (text === null) return;
      } else {
        await column.sync;
        /** @type {{notes: string[], text: string}} */
        const loaded = await this.client.call('loadFile', { column: k, bytes, name: file.name }, [bytes]);
        loaded.notes.forEach((note) => tell(note));
        text = loaded.text;
      }
      column.box.value = text;
      await this.setUsed(k, true);
    } catch (e) {
      fail(e);
    }
    await this.refresh();
  }

  /**
   * A table's column into column k, chosen as the window's chooser does;
   * the text, or null when the choice was cancelled.
   * @param {number} k
   * @param {ArrayBuffer} bytes
   * @param {string} name
   */
  async loadTable(k, bytes, name) {
    const table = await this.client.call('openTable', { bytes, name }, [bytes]);
    try {
      table.notes.forEach((/** @type {string} */ note) => tell(`${name}: ${note}`));
      let text = '';
      if (table.heads.columns.length > 0) {
        const choice = await chooseTableColumn(name, table);
        if (!choice) return null;
        /** @type {{text: string, note: string}} */
        const read = await this.client.call('tableColumn', { table: table.id, ...choice });
        if (read.note) tell(`${name}: ${read.note}`);
        text = read.text;
      }
      this.columns[k].box.value = text;
      this.sendText(k);
      await this.columns[k].sync;
      return text;
    } finally {
      this.client.call('closeTable', { table: table.id });
    }
  }
}
