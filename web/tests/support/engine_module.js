// The page's engine module loaded in node.
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { webRoot } from './browser.js';

export async function loadEngine() {
  // The module's node branch (emscripten 3.1.6) expects CommonJS's names.
  const module = join(webRoot, 'src/quorlen-web.mjs');
  Object.assign(globalThis, { require: createRequire(module), __dirname: dirname(module) });
  const { default: create } = await import(pathToFileURL(module).href);
  return create();
}

/** @param {Record<string, any>} c */
export const choices = (c = {}) => ({
  format: 'lines', matches: '', negative: false, campaign: '', campaignColumn: 0, adGroup: '', adGroupColumn: 0, namesOnly: false,
  bid: '', finalUrl: '', status: '', header: true, adGroupRecords: true, allOrders: false, separator: ' ',
  prefix: '', suffix: '', lfEnds: false, splitRows: 0, overfullAnyway: false, ...c,
});
