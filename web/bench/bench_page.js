// The bench page's side: requests to the bench worker, answered in turn.
const worker = new Worker(new URL('./bench_worker.js', import.meta.url), { type: 'module' });
/** @type {Map<number, {resolve: (v: any) => void, reject: (e: Error) => void}>} */
const waiting = new Map();
let nextId = 1;

worker.onmessage = ({ data }) => {
  const held = waiting.get(data.id);
  waiting.delete(data.id);
  if (data.ok) held?.resolve(data.value);
  else held?.reject(new Error(data.error));
};
worker.onerror = (e) => {
  for (const held of waiting.values()) held.reject(new Error(`the bench worker failed: ${e.message}`));
  waiting.clear();
};

/**
 * @param {Record<string, any>} request
 * @returns {Promise<any>}
 */
function benchRequest(request) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ ...request, id });
  });
}
Object.assign(window, { benchRequest });
document.body.dataset.ready = 'true';
