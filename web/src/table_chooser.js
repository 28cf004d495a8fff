// "Choose a column": a table's columns with their first values, the
// engine's guess of the keyword column chosen at first, and whether the
// first row holds the column names.

/**
 * @typedef {{header: string, name: string, preview: string[]}} TableColumn
 * @typedef {{columns: TableColumn[], keywordColumn: number, headerRow: number}} TableColumns
 */

/**
 * @param {string} name the file's name
 * @param {{notes: string[], heads: TableColumns, plain: TableColumns}} table
 * @returns {Promise<{firstRowHoldsNames: boolean, column: number} | null>}
 */
export function chooseTableColumn(name, table) {
  const dialog = /** @type {HTMLDialogElement} */ (document.getElementById('column-chooser'));
  const list = /** @type {HTMLSelectElement} */ (document.getElementById('chooser-columns'));
  const names = /** @type {HTMLInputElement} */ (document.getElementById('first-row-names'));
  const notes = /** @type {HTMLElement} */ (document.getElementById('chooser-notes'));
  const ok = /** @type {HTMLButtonElement} */ (document.getElementById('chooser-ok'));
  const cancel = /** @type {HTMLButtonElement} */ (document.getElementById('chooser-cancel'));

  notes.textContent = [name, ...table.notes].join(' — ');
  const fill = () => {
    const columns = names.checked ? table.heads : table.plain;
    const before = list.selectedIndex;
    list.replaceChildren(
      ...columns.columns.map((c, k) => {
        const option = document.createElement('option');
        option.value = String(k);
        option.textContent = `${c.name}: ${c.preview.join(', ')}`;
        return option;
      }),
    );
    list.selectedIndex = before >= 0 && before < columns.columns.length ? before : Math.max(columns.keywordColumn, 0);
  };
  names.checked = true;
  list.selectedIndex = -1;
  fill();
  names.onchange = fill;

  return new Promise((resolve) => {
    /** @param {{firstRowHoldsNames: boolean, column: number} | null} answer */
    const end = (answer) => {
      ok.onclick = cancel.onclick = dialog.oncancel = null;
      if (dialog.open) dialog.close();
      resolve(answer);
    };
    ok.onclick = () => end({ firstRowHoldsNames: names.checked, column: Math.max(list.selectedIndex, 0) });
    cancel.onclick = () => end(null);
    dialog.oncancel = () => end(null);
    dialog.showModal();
    list.focus();
  });
}
