// The export choices' figures, refreshed as the choices and columns change:
// rows, bytes and files, the platforms' limits, the ad groups, notes on the
// lists, the first rows exactly as they will be written, or what keeps the
// file from being written.
import { outputName, runChoices } from './choices.js';

/** @param {string} id */
const element = (id) => /** @type {HTMLElement} */ (document.getElementById(id));

export class Figures {
  /** @param {import('./engine_client.js').EngineClient} client */
  constructor(client) {
    this.client = client;
    this.timer = 0;
    this.asked = 0;
    const choices = element('export');
    choices.addEventListener('input', () => this.soon());
    choices.addEventListener('change', () => this.soon());
    choices.addEventListener('toggle', () => this.soon());
  }

  soon() {
    clearTimeout(this.timer);
    this.timer = window.setTimeout(() => this.show(), 150);
  }

  async show() {
    if (!(/** @type {HTMLDetailsElement} */ (element('export')).open)) return;
    const asked = ++this.asked;
    /** @type {any} */
    let f = null;
    let problem = '';
    try {
      f = await this.client.call('figures', { choices: runChoices(), output: outputName() });
    } catch (e) {
      problem = e instanceof Error ? e.message : String(e);
    }
    if (asked !== this.asked) return; // a newer answer is on its way
    element('figures-problem').textContent = problem;
    const list = element('figures-list');
    const notes = element('figures-notes');
    if (!f) {
      list.replaceChildren();
      notes.replaceChildren();
      element('preview').textContent = '';
      return;
    }
    /** @type {[string, string][]} */
    const rows = [
      ['Rows', f.rows],
      ['Bytes', f.bytes],
      ['Files', String(f.files)],
      ['Google Ads, over 80 characters', f.over80Chars],
      ['Google Ads, over 10 words', f.over10Words],
      ['Google Ads, breaking either', f.overGoogle],
      ['Microsoft Advertising, over 100 characters', f.over100Chars],
      ['Google Ads, holding a refused character', f.refusedByGoogle],
    ];
    if (f.adGroups) {
      rows.push(
        ['Ad groups', f.adGroups.adGroups],
        [`Ad groups over ${f.adGroups.keywordsPerAdGroup.toLocaleString('en')} keywords`, f.adGroups.overLimit],
        ['Keywords in the fullest ad group', f.adGroups.largest],
        ['Keywords past what their ad groups take', f.adGroups.pastLimit],
      );
    }
    rows.push(['Breaking any limit', f.breakingAny]);
    list.replaceChildren(
      ...rows.flatMap(([term, value]) => {
        const dt = document.createElement('dt');
        dt.textContent = term;
        const dd = document.createElement('dd');
        dd.textContent = value;
        return [dt, dd];
      }),
    );
    notes.replaceChildren(
      ...f.notes.map((/** @type {string} */ text) => {
        const li = document.createElement('li');
        li.textContent = text;
        return li;
      }),
    );
    element('preview').textContent = f.preview;
  }
}
