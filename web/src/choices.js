// The export choices as the engine's RunChoices: the page keeps no rule of
// its own about them; the engine refuses what cannot be written, in words
// for the user.

/** @param {string} id */
const element = (id) => /** @type {HTMLInputElement} */ (document.getElementById(id));

/** The name and column selects list the five columns; the default file
 * name follows the format. */
export function fillColumnChoices() {
  element('format').addEventListener('change', () => {
    const name = element('output-name');
    if (/^keywords\.(txt|csv)$/.test(name.value)) name.value = element('format').value === 'lines' ? 'keywords.txt' : 'keywords.csv';
  });
  for (const id of ['campaign-from', 'ad-group-from']) {
    const select = element(id);
    for (let n = 1; n <= 5; ++n) {
      const option = document.createElement('option');
      option.value = String(n);
      option.textContent = `Keywords ${n}`;
      select.append(option);
    }
  }
  // Only a column can name without being part of the keyword.
  const openNamesOnly = () => {
    element('names-only').disabled = element('format').value === 'lines'
      || (element('campaign-from').value === '0' && element('ad-group-from').value === '0');
  };
  for (const id of ['format', 'campaign-from', 'ad-group-from']) element(id).addEventListener('change', openNamesOnly);
  openNamesOnly();
}

/**
 * @typedef {{format: string, matches: string, negative: boolean, campaign: string,
 *   campaignColumn: number, adGroup: string, adGroupColumn: number, namesOnly: boolean, bid: string,
 *   finalUrl: string, status: string, header: boolean, adGroupRecords: boolean,
 *   allOrders: boolean, separator: string, prefix: string, suffix: string,
 *   lfEnds: boolean, splitRows: number, overfullAnyway: boolean}} RunChoices
 */

/** @returns {RunChoices} */
export function runChoices() {
  const format = element('format').value;
  const matches = ['broad', 'phrase', 'exact'].filter((m) => element(`match-${m}`).checked).join(',');
  const campaignColumn = Number(element('campaign-from').value);
  const adGroupColumn = Number(element('ad-group-from').value);
  const split = Number(element('split').value);
  return {
    format,
    matches,
    negative: element('negative').checked,
    campaign: campaignColumn === 0 ? element('campaign').value : '',
    campaignColumn,
    adGroup: adGroupColumn === 0 ? element('ad-group').value : '',
    adGroupColumn,
    namesOnly: !element('names-only').disabled && element('names-only').checked,
    bid: element('bid').value.trim(),
    finalUrl: element('final-url').value.trim(),
    status: element('status').value,
    header: true,
    adGroupRecords: format === 'microsoft-ads' ? element('ad-group-records').checked : true,
    allOrders: element('all-orders').checked,
    separator: ' ',
    prefix: '',
    suffix: '',
    lfEnds: false,
    splitRows: Number.isFinite(split) && split > 0 ? Math.floor(split) : 0,
    overfullAnyway: element('overfull-anyway').checked,
  };
}

/** The name the output (or the first split file's numbering) goes by. */
export function outputName() {
  const typed = element('output-name').value.trim();
  if (typed) return typed;
  return element('format').value === 'lines' ? 'keywords.txt' : 'keywords.csv';
}

/** Where the run writes: 'picker', 'private' or 'download'. */
export function targetChoice() {
  return element('target').value;
}
