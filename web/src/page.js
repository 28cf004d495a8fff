// The page: columns, Results, GO/Cancel and the keys, over the engine in a
// worker.
import { fillColumnChoices } from './choices.js';
import { Columns } from './columns.js';
import { EngineClient } from './engine_client.js';
import { Figures } from './figures.js';
import { Go } from './go.js';
import { fail } from './messages.js';

const client = new EngineClient();
const figures = new Figures(client);
const results = /** @type {HTMLOutputElement} */ (document.getElementById('results'));
const columns = new Columns(client, /** @type {HTMLElement} */ (document.getElementById('columns')), (text) => {
  results.textContent = text;
  figures.soon();
});
const go = new Go(client, columns);
document.getElementById('paste-columns')?.addEventListener('click', async () => {
  try {
    await columns.pasteColumns(await navigator.clipboard.readText());
  } catch (e) {
    fail(e);
  }
});
fillColumnChoices();

// Keys as in the window: Ctrl+Enter is what a click on GO does now, Escape
// cancels a run, Ctrl+O loads into the focused column.
document.addEventListener('keydown', (event) => {
  if (event.ctrlKey && event.key === 'Enter') {
    event.preventDefault();
    go.click();
  } else if (event.key === 'Escape' && go.state === 'running') {
    event.preventDefault();
    go.cancel();
  } else if (event.ctrlKey && (event.key === 'o' || event.key === 'O')) {
    event.preventDefault();
    columns.load(columns.focusedColumn());
  }
});

columns.ready.then(() => {
  document.body.dataset.ready = 'true';
}, fail);
